/*
 * Pairs each named button found in the object list with its own emitter built from one shared
 * sample. Update, called each frame, switches each emitter on or off by whether its button is
 * greyed, moves it to the button's centre and advances it. Draw draws only the emitters that still
 * play. A default-built instance holds no pairs, so both calls do nothing.
 */
#include "game/modes/ButtonTwinkles.h"

#include "engine/stdscreens/ScreenObjects.h"

namespace Ombrion {

ButtonTwinkles::ButtonTwinkles(kol::Screen& screen, const kol::RefCounterPtr<kol::SettingsNode>& sample,
                               const kol::TObjectList& objects, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // A name missing from the list is skipped without error.
        if (kol::RefCounterPtr<kol::TButton> button = kol::FindOptionalObject<kol::TButton>(objects, name)) {
            twinkles_.push_back({button, kol::MakeRef<kol::TParticleEmitter>(screen, sample, nullptr)});
        }
    }
}

void ButtonTwinkles::Update(float seconds) {
    for (const Twinkle& twinkle : twinkles_) {
        const bool active = !twinkle.button->GetCore().IsGrayed();
        kol::ParticleEmitter& emitter = twinkle.emitter->GetEmitter();
        // The flag is set only when it changes, so an emitter is not switched on again every
        // frame.
        if (emitter.IsEmitting() != active) {
            emitter.SetEmitting(active);
        }
        const kol::FloatRect bounds = twinkle.button->GetBounds();
        // The centre is taken again every frame, so the glitter follows a button that moves or
        // animates.
        twinkle.emitter->GetGraphic()->GetPlacement().positions[0] = {(bounds.left + bounds.right) * 0.5f,
                                                                      (bounds.top + bounds.bottom) * 0.5f};
        twinkle.emitter->Update(seconds);
    }
}

void ButtonTwinkles::Draw() const {
    for (const Twinkle& twinkle : twinkles_) {
        if (twinkle.emitter->GetEmitter().IsPlaying()) {
            twinkle.emitter->Draw();
        }
    }
}

}  // namespace Ombrion
