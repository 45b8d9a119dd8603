#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TSpriteBase.h"
#include "game/board/field/CellDrawer.h"

namespace Ombrion {

// The marker of a minigame board: the screen's sprite "MinigameMarker" slides
// down from where the screen puts it (its translation, above its place) into
// its place over the board's top, at the middle of the board's width and 2.5
// cells down. The board stays held until the marker is in place; then the
// screen's particle emitter "MinigameMarker" shows there. Stop hides the
// emitter and slides the marker back up to where it started.
//
// Settings of the sprite: "MoveInSpeed" and "MoveOutSpeed" (pixels per second,
// default 0). A marker that cannot move in (a speed of 0 or below, or one that
// starts in its place or below it) counts as in place at its first update, so
// that the board is never held for good.
class CellDrawerMinigameMarker : public CellDrawer {
public:
    // The layer of the field drawer that holds it.
    static constexpr int kFieldLayer = 7;

    explicit CellDrawerMinigameMarker(const kol::RefCounterPtr<FieldDrawContext>& context);

    // False without the marker sprite; otherwise runs for the rest of the level.
    bool Update(float dt) override;
    void Draw() override;

    bool IsInPlace() const { return inPlace_; }
    bool IsEmitterShown() const { return emitterShown_; }

protected:
    // Gives the board back if the marker has not arrived, hides the emitter
    // and sends the marker back.
    void StopEffects() override;

private:
    float GetOffset() const;
    void SetOffset(float offset);
    void MoveMarker(float dt);
    void ArriveInPlace();
    void PlaceEmitter(const kol::FloatPoint& point, float dt);

    kol::FloatPoint anchor_;
    kol::RefCounterPtr<kol::TSpriteBase> marker_;
    kol::RefCounterPtr<kol::TParticleEmitter> emitter_;
    float startOffset_ = 0.0f;
    float moveInSpeed_ = 0.0f;
    float moveOutSpeed_ = 0.0f;
    float speed_ = 0.0f;
    bool inPlace_ = false;
    bool emitterShown_ = false;
};

}  // namespace Ombrion
