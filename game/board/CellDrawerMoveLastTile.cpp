/*
 * Moves the last tile's graphic one cell the way a ball moves: the target is taken and held at
 * once, progress comes from elapsed time, and the draw offset shrinks to zero as it arrives.
 */
#include "game/board/CellDrawerMoveLastTile.h"

#include <algorithm>

#include "game/board/BallTime.h"
#include "game/board/FieldDrawContext.h"

namespace Ombrion {

CellDrawerMoveLastTile::CellDrawerMoveLastTile(const kol::RefCounterPtr<CellDrawerLastTile>& lastTile,
                                               const kol::RefCounterPtr<FieldDrawContext>& context,
                                               const CellPosition& target)
    : CellDrawer(context),
      lastTile_(lastTile),
      start_(lastTile->GetCellPosition()),
      seconds_(ReadBallTime(*context, "BallMoveTime")) {
    lastTile_->SetCellPosition(target);
    target_ = HoldCell(target);
    // A leftover at least as long as the move time finishes the move here, before any update.
    Advance(lastTile_->GetLeftoverTime());
}

bool CellDrawerMoveLastTile::Update(float dt) {
    if (!arrived_) {
        Advance(dt);
    }
    return !arrived_;
}

void CellDrawerMoveLastTile::Advance(float dt) {
    const float needed = std::max(0.0f, (1.0f - progress_) * seconds_);
    if (needed > dt) {
        progress_ += ProgressStep(dt, seconds_);
    } else {
        lastTile_->SetLeftoverTime(dt - needed);
        progress_ = 1.0f;
        arrived_ = true;
        if (target_) {
            ReleaseCell(*target_);
        }
    }
    // The offset is the start minus the current position, scaled by what remains, so at progress 0
    // the graphic is drawn on its start cell.
    const CellPosition back = start_ - lastTile_->GetCellPosition();
    const float left = 1.0f - progress_;
    lastTile_->SetDrawOffset({static_cast<float>(back.x) * left, static_cast<float>(back.y) * left});
}

}  // namespace Ombrion
