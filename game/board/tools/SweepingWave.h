#pragma once

#include <string>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/ui/TPackedImage.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

// One image of the Wave tool sweeping across the screen with an emitter on
// its crest and one at its foot: after its delay it runs from the start to
// the end position, swaying sideways, swelling in and out and fading at both
// ends.
//
// The image is built from the match screen's "Wave" node; the emitters are
// copies of its "ToolWave1" (top) and "ToolWave2" (bottom). The tool's
// settings give "SpeedMultiplier", "StartPos" and "EndPos"; the wave's own
// element gives "Alpha", "Scaling", "Delay", "StartPhase", "NumFluctuations",
// "FluctuationOffset", "FluctuationScaling", "TopEmitterOffset" and
// "BottomEmitterOffset".
class SweepingWave : public kol::RefCounter {
public:
    // Throws when the screen has no "Wave" node or either emitter, and when
    // "StartPos", "EndPos" or an emitter offset is missing.
    SweepingWave(MatchResourceScreen& screen, kol::SettingsNode& tool, kol::SettingsNode& wave);

    // False once the wave has reached its end.
    bool Update(float dt);
    // The image, then the top and the bottom emitter.
    void Draw();

    // 0 until the delay has run out, 1 at the end.
    float GetProgress() const { return t_; }
    const kol::RefCounterPtr<kol::TPackedImage>& GetImage() const { return image_; }
    const kol::RefCounterPtr<kol::TParticleEmitter>& GetTopEmitter() const { return topEmitter_; }
    const kol::RefCounterPtr<kol::TParticleEmitter>& GetBottomEmitter() const { return bottomEmitter_; }

    // The image's size factor at progress t: the wave swells in over the
    // first third and out over the last, around its swaying.
    float ScaleAt(float t) const;
    // The image's opacity factor at progress t: it fades in over the first
    // third and out over the last.
    static float FadeAt(float t);

private:
    void Place();

    kol::RefCounterPtr<kol::TPackedImage> image_;
    kol::RefCounterPtr<kol::TParticleEmitter> topEmitter_;
    kol::RefCounterPtr<kol::TParticleEmitter> bottomEmitter_;
    kol::FloatPoint start_;
    kol::FloatPoint end_;
    float speed_ = 0.0f;
    float scaling_ = 1.0f;
    float delay_ = 0.0f;
    float startPhase_ = 0.0f;
    float alpha_ = 1.0f;
    float fluctuations_ = 0.0f;
    float fluctuationOffset_ = 0.0f;
    float fluctuationScaling_ = 0.0f;
    float t_ = 0.0f;
};

}  // namespace Ombrion
