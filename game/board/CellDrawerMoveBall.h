#pragma once

#include "engine/core/base/RefCounter.h"
#include "game/board/CellDrawer.h"
#include "game/board/CellDrawerBall.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// A ball falling or sliding one cell in "BallMoveTime". The ball belongs to
// the target at once; the target stays held until the ball arrives. A longer
// fall is a chain of these: each starts with the time the last one's arrival
// left over, so that the ball moves on without a pause.
class CellDrawerMoveBall : public CellDrawer {
public:
    CellDrawerMoveBall(const kol::RefCounterPtr<CellDrawerBall>& ball,
                       const kol::RefCounterPtr<FieldDrawContext>& context, const CellPosition& target);

    // False once arrived.
    bool Update(float dt) override;

    bool HasArrived() const { return arrived_; }

private:
    void Advance(float dt);

    kol::RefCounterPtr<CellDrawerBall> ball_;
    kol::RefCounterPtr<Cell> target_;
    CellPosition start_;
    float seconds_;
    float progress_ = 0.0f;
    bool arrived_ = false;
};

}  // namespace Ombrion
