#pragma once

#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/screens/FadingEffect.h"
#include "engine/ui/TFlyingText.h"
#include "engine/ui/TParticleEmitter.h"

namespace kol {

// A screen's fading effects, in drawing order.
using FadingEffectList = std::vector<RefCounterPtr<FadingEffect>>;

// Alive while the text's combined alpha is above 0.
class FlyingTextFadingEffect : public FadingEffect {
public:
    explicit FlyingTextFadingEffect(const RefCounterPtr<TFlyingText>& text) : text_(text) {}

    bool IsAlive() const override;
    void Update(float seconds) override { text_->Update(seconds); }
    void Draw() override { text_->Draw(); }
    TFlyingText& GetText() const { return *text_; }

private:
    RefCounterPtr<TFlyingText> text_;
};

// Alive while the emitter plays.
class ParticleEmitterFadingEffect : public FadingEffect {
public:
    explicit ParticleEmitterFadingEffect(const RefCounterPtr<TParticleEmitter>& emitter)
        : emitter_(emitter) {}

    bool IsAlive() const override { return emitter_->GetEmitter().IsPlaying(); }
    void Update(float seconds) override { emitter_->Update(seconds); }
    void Draw() override { emitter_->Draw(); }
    TParticleEmitter& GetEmitter() const { return *emitter_; }

private:
    RefCounterPtr<TParticleEmitter> emitter_;
};

void AddFlyingTextFadingEffect(const RefCounterPtr<TFlyingText>& text, FadingEffectList& list);
void AddParticleEmitterFadingEffect(const RefCounterPtr<TParticleEmitter>& emitter, FadingEffectList& list);
// Updates the living effects in order and drops the others without updating them.
void UpdateFadingEffects(FadingEffectList& list, float seconds);
// Draws every effect, also one that is over but not yet dropped.
void DrawFadingEffects(const FadingEffectList& list);

}  // namespace kol
