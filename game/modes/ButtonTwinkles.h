#pragma once

#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/screens/Screen.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TParticleEmitter.h"

namespace Ombrion {

// The looping glitter of a screen's buttons: for each of them a copy of one
// emitter sample that stands at the button's centre and emits while the
// button takes clicks.
class ButtonTwinkles {
public:
    ButtonTwinkles() = default;
    // A copy of the sample for each of the named buttons that the list holds.
    ButtonTwinkles(kol::Screen& screen, const kol::RefCounterPtr<kol::SettingsNode>& sample,
                   const kol::TObjectList& objects, const std::vector<std::string>& names);

    void Update(float seconds);
    void Draw() const;

private:
    struct Twinkle {
        kol::RefCounterPtr<kol::TButton> button;
        kol::RefCounterPtr<kol::TParticleEmitter> emitter;
    };

    std::vector<Twinkle> twinkles_;
};

}  // namespace Ombrion
