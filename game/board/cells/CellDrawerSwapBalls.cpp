/*
 * Slides two balls toward each other's cells by driving their draw offsets with a progress value.
 * An accepted swap runs progress from 0 to 1 and then exchanges the balls' cell positions. A
 * rejected swap reverses at 1, runs back to 0 and leaves the positions as they were. Both cells
 * stay held until the drawer goes.
 */
#include "game/board/cells/CellDrawerSwapBalls.h"

#include "game/board/field/BallTime.h"
#include "game/board/field/FieldDrawContext.h"

namespace Ombrion {

CellDrawerSwapBalls::CellDrawerSwapBalls(const kol::RefCounterPtr<CellDrawerBall>& ballA,
                                         const kol::RefCounterPtr<FieldDrawContext>& context,
                                         const kol::RefCounterPtr<CellDrawerBall>& ballB, bool rejected)
    : CellDrawer(context),
      ballA_(ballA),
      ballB_(ballB),
      rejected_(rejected),
      seconds_(ReadBallTime(*context, rejected ? "BallWrongSwapTime" : "BallSwapTime")) {
    HoldCell(ballA_->GetBallPosition());
    HoldCell(ballB_->GetBallPosition());
}

bool CellDrawerSwapBalls::Update(float dt) {
    // A swap that takes no time goes over (and back) within one frame.
    const bool finished = seconds_ > 0.0f ? Advance(dt) : true;
    if (finished) {
        Finish();
        return false;
    }
    PlaceBalls();
    return true;
}

bool CellDrawerSwapBalls::Advance(float dt) {
    // direction_ makes the same step raise progress going over and lower it coming back.
    progress_ += ProgressStep(dt, seconds_) * direction_;
    if (direction_ > 0.0f && progress_ >= 1.0f) {
        progress_ = 1.0f;
        if (!rejected_) {
            return true;
        }
        // Only a rejected swap reverses; the next check sees the new direction within later
        // updates.
        direction_ = -1.0f;
    }
    if (direction_ < 0.0f && progress_ <= 0.0f) {
        progress_ = 0.0f;
        return true;
    }
    return false;
}

void CellDrawerSwapBalls::PlaceBalls() {
    // A at (2, 3) and B at (3, 3) with progress 0.5 give offsets (0.5, 0) for A and (-0.5, 0) for
    // B.
    const CellPosition aToB = ballB_->GetBallPosition() - ballA_->GetBallPosition();
    const kol::FloatPoint step{static_cast<float>(aToB.x) * progress_,
                               static_cast<float>(aToB.y) * progress_};
    ballA_->SetDrawOffset(step);
    ballB_->SetDrawOffset({-step.x, -step.y});
}

void CellDrawerSwapBalls::Finish() {
    // Offsets are cleared in both cases, so the balls are drawn exactly on their cells.
    ballA_->SetDrawOffset({});
    ballB_->SetDrawOffset({});
    if (rejected_) {
        return;
    }
    // A's position is saved before it is overwritten with B's.
    const CellPosition positionA = ballA_->GetBallPosition();
    ballA_->SetCellPosition(ballB_->GetBallPosition());
    ballB_->SetCellPosition(positionA);
}

}  // namespace Ombrion
