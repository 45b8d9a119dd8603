/*
 * Plays a removal animation on a ball that is moved to the front of the symbol layer. The ball's
 * cell is held until removalTime runs out. Then the cell is released once and the ball is
 * detached, and the ball is marked removed when the animation ends.
 */
#include "game/board/cells/CellDrawerRemoveBall.h"

#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"

namespace Ombrion {

CellDrawerRemoveBall::CellDrawerRemoveBall(const kol::RefCounterPtr<CellDrawerBall>& ball,
                                           const kol::RefCounterPtr<FieldDrawContext>& context,
                                           const std::string& animationName, float removalTime)
    : CellDrawerBallAnimation(*ball, context, animationName, false),
      ball_(ball),
      remainingTime_(removalTime) {
    FieldDrawer& field = context->GetFieldDrawer();
    // Removed and re-added, so that the ball is drawn at the front of its layer.
    field.Remove(*ball_);
    field.AddToFront(ball_, CellDrawerSymbol::kFieldLayer);
    ballCell_ = HoldCell(ball_->GetBallPosition());
}

bool CellDrawerRemoveBall::Update(float dt) {
    remainingTime_ -= dt;
    const bool animating = CellDrawerBallAnimation::Update(dt);
    // Nulling ballCell_ ensures the cell is released and the ball detached only once.
    if (remainingTime_ <= 0.0f && ballCell_) {
        ReleaseCell(*ballCell_);
        ballCell_ = nullptr;
        ball_->SetDetached();
    }
    if (!animating) {
        ball_->SetRemoved();
    }
    // Ends only when both the animation and the removal time are over.
    return animating || remainingTime_ > 0.0f;
}

}  // namespace Ombrion
