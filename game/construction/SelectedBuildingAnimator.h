#pragma once

#include <cstdint>

#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/state/GameState.h"

namespace Ombrion {

// Lights a building of the map up: a copy of its built image over it whose
// opacity fades in, pulses and fades out, with a clone of the map's
// "BuildingMouseover" effect; once the effect has ended and the interval has
// passed, the cycle starts again. Both join the end of the screen's object
// list, which updates and draws them, and leave it with the highlight. The
// screen's properties tune it: "HoverAlphaAvg" (0.35), "HoverAlphaDelta"
// (0.15), "HoverAlphaSpeed" (1), and in seconds "FadeInTime", "AnimationTime"
// (the pulse), "FadeOutTime" and "EffectInterval" (1 each).
class SelectedBuildingAnimator : public kol::RefCounter {
public:
    // The screen outlives the highlight. Throws the T-object-not-found error
    // without "BuildingMouseover" and the missing-child error without
    // "BuildingTemplate".
    SelectedBuildingAnimator(kol::TScreen& mapScreen, const kol::RefCounterPtr<GameState>& state,
                             int32_t index);
    ~SelectedBuildingAnimator() override;
    SelectedBuildingAnimator(const SelectedBuildingAnimator&) = delete;
    SelectedBuildingAnimator& operator=(const SelectedBuildingAnimator&) = delete;

    // False once the highlight is over: at once when it ends after its
    // requested fade-out.
    bool Update(float seconds);
    // The highlight ends once the current interval after the effect is over.
    void RequestFadeOut() { fadeOutRequested_ = true; }
    // The highlight ends at its next update.
    void End();

    int32_t GetIndex() const { return index_; }
    bool IsFinished() const { return finished_; }
    bool IsFadeOutRequested() const { return fadeOutRequested_; }
    float GetAlpha() const { return image_->GetImageSprite().GetAlpha(0); }
    kol::TImage& GetImage() const { return *image_; }
    kol::TParticleEmitter& GetEffect() const { return *effect_; }

private:
    // False while the effect's interval runs.
    bool AwaitEffect(float seconds);
    float AlphaAt(float time) const;

    kol::TScreen& mapScreen_;
    kol::RefCounterPtr<GameState> state_;
    int32_t index_;
    bool finished_ = false;
    bool fadeOutRequested_ = false;
    kol::RefCounterPtr<kol::TImage> image_;
    kol::RefCounterPtr<kol::TParticleEmitter> effect_;
    float averageAlpha_;
    float alphaSwing_;
    float swingSpeed_;
    float fadeInTime_;
    float pulseTime_;
    float fadeOutTime_;
    float effectInterval_;
    // Since the effect last started.
    float elapsed_ = 0.0f;
    // Set from the effect's end until the interval after it has passed; the
    // flag, not the time left, says so, since the time may end at exactly 0.
    bool waiting_ = false;
    // Left of the pause before the effect starts again.
    float wait_ = 0.0f;
};

}  // namespace Ombrion
