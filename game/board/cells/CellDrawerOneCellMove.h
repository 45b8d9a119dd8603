#pragma once

#include <algorithm>

#include "engine/core/base/RefCounter.h"
#include "game/board/field/BallTime.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// Something drawn on a cell (a ball, the last tile) falling or sliding one
// cell in "BallMoveTime". It belongs to the target at once; the target stays
// held until it arrives. A longer fall is a chain of these: each starts with
// the time the last one's arrival left over, so that it moves on without a
// pause. Moved has SetCellPosition, SetDrawOffset, GetLeftoverTime and
// SetLeftoverTime; MovedPosition(moved) is the cell it belongs to now.
template <typename Moved>
class CellDrawerOneCellMove : public CellDrawer {
public:
    // False once arrived.
    bool Update(float dt) override {
        if (!arrived_) {
            Advance(dt);
        }
        return !arrived_;
    }

    bool HasArrived() const { return arrived_; }

protected:
    CellDrawerOneCellMove(const kol::RefCounterPtr<Moved>& moved,
                          const kol::RefCounterPtr<FieldDrawContext>& context, const CellPosition& target)
        : CellDrawer(context),
          moved_(moved),
          start_(MovedPosition(*moved)),
          seconds_(ReadBallTime(*context, "BallMoveTime")) {
        moved_->SetCellPosition(target);
        target_ = HoldCell(target);
        Advance(moved_->GetLeftoverTime());
    }

private:
    void Advance(float dt) {
        const float needed = std::max(0.0f, (1.0f - progress_) * seconds_);
        if (needed > dt) {
            progress_ += ProgressStep(dt, seconds_);
        } else {
            moved_->SetLeftoverTime(dt - needed);
            progress_ = 1.0f;
            arrived_ = true;
            if (target_) {
                ReleaseCell(*target_);
            }
        }
        const CellPosition back = start_ - MovedPosition(*moved_);
        const float left = 1.0f - progress_;
        moved_->SetDrawOffset({static_cast<float>(back.x) * left, static_cast<float>(back.y) * left});
    }

    kol::RefCounterPtr<Moved> moved_;
    kol::RefCounterPtr<Cell> target_;
    CellPosition start_;
    float seconds_;
    float progress_ = 0.0f;
    bool arrived_ = false;
};

}  // namespace Ombrion
