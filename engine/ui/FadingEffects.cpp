/*
 * Keeps a screen's short-lived flying texts and particle emitters in one list of shared effects,
 * which the screen updates and draws. Each wrapper decides from its own object when it is over:
 * the text when its combined alpha reaches 0, the emitter when it stops playing.
 */
#include "engine/ui/FadingEffects.h"

namespace kol {

bool FlyingTextFadingEffect::IsAlive() const {
    return text_->GetText().GetTextGraphic().GetAlpha(kCombinedComponent) > 0.0f;
}

void AddFlyingTextFadingEffect(const RefCounterPtr<TFlyingText>& text, FadingEffectList& list) {
    list.push_back(MakeRef<FlyingTextFadingEffect>(text));
}

void AddParticleEmitterFadingEffect(const RefCounterPtr<TParticleEmitter>& emitter, FadingEffectList& list) {
    list.push_back(MakeRef<ParticleEmitterFadingEffect>(emitter));
}

void UpdateFadingEffects(FadingEffectList& list, float seconds) {
    for (auto effect = list.begin(); effect != list.end();) {
        if (!(*effect)->IsAlive()) {
            // erase returns the iterator to the next element, so the loop continues without
            // incrementing; incrementing here as well would skip an effect or run past end.
            effect = list.erase(effect);
            continue;
        }
        (*effect)->Update(seconds);
        ++effect;
    }
}

void DrawFadingEffects(const FadingEffectList& list) {
    for (const RefCounterPtr<FadingEffect>& effect : list) {
        effect->Draw();
    }
}

}  // namespace kol
