/*
 * Moves a ball's drawing one cell: the ball takes the target cell and holds it at once, then
 * spends the leftover time from the previous move. Progress drives a draw offset that shrinks to
 * zero, and arrival passes any surplus time on and releases the cell.
 */
#include "game/board/CellDrawerMoveBall.h"

#include <algorithm>

#include "game/board/BallTime.h"
#include "game/board/FieldDrawContext.h"

namespace Ombrion {

CellDrawerMoveBall::CellDrawerMoveBall(const kol::RefCounterPtr<CellDrawerBall>& ball,
                                       const kol::RefCounterPtr<FieldDrawContext>& context,
                                       const CellPosition& target)
    : CellDrawer(context),
      ball_(ball),
      start_(ball->GetBallPosition()),
      seconds_(ReadBallTime(*context, "BallMoveTime")) {
    ball_->SetCellPosition(target);
    target_ = HoldCell(target);
    Advance(ball_->GetLeftoverTime());
}

bool CellDrawerMoveBall::Update(float dt) {
    if (!arrived_) {
        Advance(dt);
    }
    return !arrived_;
}

void CellDrawerMoveBall::Advance(float dt) {
    // Example: seconds_ 0.2 at progress 0.5 needs 0.1, so a dt of 0.15 arrives and leaves 0.05 for
    // the next move. With seconds_ 0, any dt arrives.
    const float needed = std::max(0.0f, (1.0f - progress_) * seconds_);
    if (needed > dt) {
        progress_ += ProgressStep(dt, seconds_);
    } else {
        ball_->SetLeftoverTime(dt - needed);
        progress_ = 1.0f;
        arrived_ = true;
        if (target_) {
            ReleaseCell(*target_);
        }
    }
    const CellPosition back = start_ - ball_->GetBallPosition();
    const float left = 1.0f - progress_;
    ball_->SetDrawOffset({static_cast<float>(back.x) * left, static_cast<float>(back.y) * left});
}

}  // namespace Ombrion
