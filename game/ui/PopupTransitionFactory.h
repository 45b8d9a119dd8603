#pragma once

#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/media/CachedParticleEmitter.h"
#include "engine/screens/CustomTransitionFactory.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/ui/AnimationLibrary.h"

namespace Ombrion {

// The name under which the popup transition is registered.
inline constexpr const char* kPopupTransitionName = "popupfx";
// The entry of the animations document that holds the popup animations.
inline constexpr const char* kPopupAnimationsName = "development/Screens/PopupTransition";

// Makes the "popupfx" transitions: a PopupTransition for a description with
// settings, a plain fade without. It keeps the particle effect the
// descriptions show over opening popups loaded from the first description
// that names it, so that its file is not read again for every popup.
class PopupTransitionFactory : public kol::CustomTransitionFactory {
public:
    // The emitter of the extra objects whose effect is kept loaded.
    static constexpr const char* kCachedEmitterName = "TransitionTL";

    // Throws when the animations document lacks the popup animations.
    PopupTransitionFactory();

    std::string GetName() const override { return kPopupTransitionName; }
    void CreateTransition(const kol::RefCounterPtr<kol::Screen>& screen, bool opening,
                          const kol::RefCounterPtr<kol::ScreenTransition>& previous, float duration,
                          const kol::RefCounterPtr<kol::SettingsNode>& settings,
                          kol::RefCounterPtr<kol::ScreenTransition>& out) override;

    const std::vector<kol::RefCounterPtr<kol::CachedParticleEmitter>>& GetCachedEmitters() const {
        return cachedEmitters_;
    }

private:
    void CacheEmitters(const kol::Screen& screen, kol::SettingsNode& settings);

    kol::AnimationLibrary library_;
    std::vector<kol::RefCounterPtr<kol::CachedParticleEmitter>> cachedEmitters_;
};

}  // namespace Ombrion
