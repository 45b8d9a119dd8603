/*
 * Runs symbol changes on screen. Start swaps the model's symbol at once and queues a disappear
 * animation on the old ball's image, and Update advances every queued change. A finished change
 * adds a new ball with its appear animation, releases its cell and removes the old ball; held_
 * keeps the cells busy in the match logic in between.
 */
#include "game/board/cells/SymbolChanges.h"

#include <algorithm>
#include <utility>

#include "game/board/cells/CellDrawerBallAnimation.h"
#include "game/board/cells/CellTimelineEffect.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/field/MatchResourceScreen.h"

namespace Ombrion {

SymbolChanges::SymbolChanges(const kol::RefCounterPtr<FieldDrawContext>& context, std::string disappearName,
                             std::string appearName)
    : context_(context),
      disappearName_(std::move(disappearName)),
      appearName_(std::move(appearName)),
      held_(context->GetMatchLogicPtr()) {}

bool SymbolChanges::Start(Cell& cell, SymbolCode symbol) {
    const CellPosition position = cell.GetPosition();
    kol::RefCounterPtr<CellDrawerBall> ball;
    if (!FindBallDrawer(context_->GetFieldDrawer(), position, ball)) {
        return false;
    }
    const kol::RefCounterPtr<kol::CapableGraphic> image = ball->GetSymbolImage();
    if (!image) {
        return false;
    }
    const auto sprite = kol::MakeRef<kol::TimelineSpriteCapableGraphic>(image, &context_->GetScreen());
    const auto effect = kol::MakeRef<CellTimelineEffect>(context_, sprite);
    kol::RefCounterPtr<kol::TimelineAnimation> disappear;
    if (!sprite->CreateAnimation(context_->GetAnimationLibrary(), disappearName_, effect, disappear)) {
        return false;
    }
    // The model changes only after every check has passed, so a false return leaves the cell as it
    // was.
    cell.symbol = symbol;
    cell.ClearFlag(CellFlag::Matched);
    // The hold may be null, for example on a hole, which Advance checks before releasing.
    changes_.push_back({position, disappear, ball, held_.Hold(position)});
    return true;
}

void SymbolChanges::Update(float dt) {
    const auto played =
        std::remove_if(changes_.begin(), changes_.end(), [&](Change& change) { return Advance(change, dt); });
    // remove_if keeps the changes whose Advance returned false; the finished ones are then erased.
    changes_.erase(played, changes_.end());
}

bool SymbolChanges::Advance(Change& change, float dt) {
    kol::TimelineAnimation& disappear = *change.disappear;
    disappear.Update(dt * disappear.GetSpeedFactor());
    if (!disappear.IsFinished()) {
        return false;
    }
    // The new ball goes in before the old one is marked removed.
    ShowNewBall(change.position);
    if (change.cell) {
        held_.Release(*change.cell);
    }
    change.oldBall->SetRemoved();
    return true;
}

void SymbolChanges::ShowNewBall(const CellPosition& position) const {
    // The cell is read again at the end, so the new ball shows whatever symbol the cell holds now;
    // no ball appears if it no longer holds a symbol.
    const Cell* cell = context_->GetField().GetCellAt(position);
    if (cell == nullptr || !IsSymbol(cell->symbol)) {
        return;
    }
    FieldDrawer& field = context_->GetFieldDrawer();
    const auto ball = kol::MakeRef<CellDrawerBall>(position, context_, cell->symbol);
    field.Add(ball, CellDrawerSymbol::kFieldLayer);
    field.Add(kol::MakeRef<CellDrawerBallAnimation>(*ball, context_, appearName_, true), 0);
}

}  // namespace Ombrion
