/*
 * Adapts CellDrawerBall to CellDrawerOneCellMove: the template reads MovedPosition as the start
 * before moving the ball to its target, and again to compute the draw offset.
 */
#pragma once

#include "engine/core/base/RefCounter.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/cells/CellDrawerOneCellMove.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// The cell the ball belongs to now; before construction this is the starting cell.
inline CellPosition MovedPosition(const CellDrawerBall& ball) {
    return ball.GetBallPosition();
}

// A ball falling or sliding one cell (see CellDrawerOneCellMove).
class CellDrawerMoveBall : public CellDrawerOneCellMove<CellDrawerBall> {
public:
    CellDrawerMoveBall(const kol::RefCounterPtr<CellDrawerBall>& ball,
                       const kol::RefCounterPtr<FieldDrawContext>& context, const CellPosition& target)
        : CellDrawerOneCellMove(ball, context, target) {}
};

}  // namespace Ombrion
