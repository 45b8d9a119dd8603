#pragma once

#include <set>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/SettingsNode.h"
#include "engine/graphics/Graphic.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/board/field/CellDrawer.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

class CellDrawerBorder;

// Draws the board's frame in: "Emitters" copies of the screen's emitter
// "FrameAppears", spread evenly along the board's outline, run along it in
// "Duration" seconds, and each border piece they pass fades in (or out) at
// "FrameFadeSpeed" per second, fast enough to be done by the end; the pieces
// no point of the outline reaches fade with the time. Plays "board_ani"
// while it runs. A duration of 0 or below gives the final alpha in the first
// update. A negative "Emitters" counts as 0: the frame is drawn in without
// emitters.
class CellDrawerFrameContour : public CellDrawer {
public:
    // settings may be null: the defaults apply.
    CellDrawerFrameContour(const kol::RefCounterPtr<kol::SettingsNode>& settings,
                           const kol::RefCounterPtr<FieldDrawContext>& context);

    // True while an emitter still plays or the time is not over.
    bool Update(float dt) override;
    void Draw() override;

    // The board point at the distance along the outline (measured in the
    // larger of each segment's two extents, taken round the closed outline)
    // and the direction of its segment.
    static kol::FloatPoint PointAt(const std::vector<kol::FloatPoint>& outline, float distance,
                                   CellPosition* direction);
    // The outline's length by the same measure.
    static float MeasureLength(const std::vector<kol::FloatPoint>& outline);

    const std::vector<kol::FloatPoint>& GetOutline() const { return outline_; }
    float GetLength() const { return length_; }
    const std::vector<float>& GetEmitterDistances() const { return distances_; }
    const std::vector<kol::RefCounterPtr<kol::TParticleEmitter>>& GetEmitters() const { return emitters_; }

protected:
    void StopEffects() override;

private:
    void LightBordersAt(float distance);
    void SetFinalAlphas();
    float GetFinalAlpha() const { return fadeSpeed_ > 0.0f ? 1.0f : 0.0f; }
    // True while the emitter still plays.
    bool MoveEmitter(size_t index, float dt);
    void FadeLit(float dt);
    void FadeRest();
    void StopSound();

    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    float length_ = 0.0f;
    float fadeSpeed_ = 0.0f;
    size_t emitterCount_ = 1;
    std::vector<kol::FloatPoint> outline_;
    std::vector<kol::RefCounterPtr<kol::TParticleEmitter>> emitters_;
    std::vector<float> distances_;
    std::set<kol::CapableGraphic*> lit_;
    std::vector<kol::RefCounterPtr<kol::CapableGraphic>> litImages_;
    std::vector<kol::RefCounterPtr<CellDrawerBorder>> rest_;
    bool soundPlaying_ = false;
};

}  // namespace Ombrion
