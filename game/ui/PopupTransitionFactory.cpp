/*
 * Creates the popup transitions, giving a plain fade when a description has no settings. The first
 * description with settings that holds the cached emitter loads it once, and the factory keeps it
 * for as long as it lives.
 */
#include "game/ui/PopupTransitionFactory.h"

#include "engine/core/resources/ResourceLoader.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/ScreenTransitionFade.h"
#include "game/ui/PopupTransition.h"

namespace Ombrion {

// Every PopupTransition made here borrows this library only while it is being constructed.
PopupTransitionFactory::PopupTransitionFactory() : library_(kPopupAnimationsName) {}

void PopupTransitionFactory::CreateTransition(const kol::RefCounterPtr<kol::Screen>& screen, bool opening,
                                              const kol::RefCounterPtr<kol::ScreenTransition>& /*previous*/,
                                              float duration,
                                              const kol::RefCounterPtr<kol::SettingsNode>& settings,
                                              kol::RefCounterPtr<kol::ScreenTransition>& out) {
    if (!settings) {
        out = kol::MakeRef<kol::ScreenTransitionFade>(screen, opening, duration);
        return;
    }
    // Tried until something is cached, so descriptions without the emitter leave the next one with
    // settings to try again.
    if (cachedEmitters_.empty()) {
        CacheEmitters(*screen, *settings);
    }
    out = kol::MakeRef<PopupTransition>(library_, settings, screen, opening, duration);
}

void PopupTransitionFactory::CacheEmitters(const kol::Screen& screen, kol::SettingsNode& settings) {
    kol::RefCounterPtr<kol::SettingsNode> emitter;
    // The node looked for is "TObjects/TParticleEmitter/TransitionTL" of the description.
    if (!settings.GetChild(std::string("TObjects/TParticleEmitter/") + kCachedEmitterName, false, emitter)) {
        return;
    }
    // Read from the store, as the emitter objects read their own settings.
    const kol::RefCounterPtr<kol::SettingsNode> stored = kol::GetSettings(emitter->GetPath());
    kol::RefCounterPtr<kol::CachedParticleEmitter> cached;
    // The emitter is made with the context of the screen that asked first.
    kol::CachedParticleEmitter::Create(cached, screen.GetContext(), *stored);
    cachedEmitters_.push_back(cached);
}

}  // namespace Ombrion
