/*
 * Reduces mouse and touch input to three operations on window points (press, release and move),
 * each mapped to a board cell through the field draw context. A press records pressPoint_ and, on
 * a cell other than the selection, asks the logic to swap the two; a release on the pressed cell
 * toggles the selection; a move drags while pressed and hovers otherwise. selected_ and pressed_
 * hold the state, while the visible marks live only on the symbol layer's ball drawers, set by
 * Mark. A swap the logic takes clears both the press and the selection, and Update drops a
 * selection whose cell stopped being movable.
 */
#include "game/board/screen/MatchScreenSelectController.h"

#include <cstdlib>

#include "game/board/cells/CellDrawerBall.h"
#include "game/board/cells/CellDrawerSymbol.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/screen/MatchScreen.h"
#include "game/state/SoundEventNames.h"

namespace Ombrion {

namespace {

// An interface object under the pointer claimed the event.
bool IsClaimed(const kol::MouseInputEvent& event) {
    // A default hit depth means nothing above the board took the event.
    return event.hitDepth != kol::MouseHitDepth{};
}

kol::WindowPoint PointOf(const kol::MouseInputEvent& event) {
    return {event.x, event.y};
}

int32_t StepToward(int32_t from, int32_t to) {
    // Sign of to minus from as -1, 0 or 1, computed without subtracting; from 5 to 2 gives 0 - 1 =
    // -1.
    return (to > from) - (to < from);
}

bool AreNeighbours(const CellPosition& a, const CellPosition& b) {
    // A distance of exactly 1 means orthogonal neighbours only, so a diagonal cell or the cell
    // itself is no neighbour.
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}

}  // namespace

MatchScreenSelectController::MatchScreenSelectController(MatchScreen& screen)
    : screen_(screen),
      mouseSubscription_(screen.GetMouseRelay(), static_cast<kol::MouseInputEventSink*>(this)),
      touchSubscription_(screen.GetTouchRelay(), static_cast<kol::TouchInputEventSink*>(this)) {}

// The board may take the selected cell (a fall, a destroy): its ball then
// shows no mark, and a press beside it would swap a symbol the player never
// chose.
bool MatchScreenSelectController::Update(float /*dt*/) {
    if (selected_ == kNoCellPosition) {
        return true;
    }
    // Either a missing cell or one that can no longer move clears the selected mark on every ball.
    const Cell* cell = screen_.GetFieldDrawContext().GetField().GetCellAt(selected_);
    if (cell == nullptr || !IsMovable(*cell)) {
        Mark(kNoCellPosition, BallMark::Selected);
        selected_ = kNoCellPosition;
    }
    return true;
}

void MatchScreenSelectController::OnMouseDown(kol::MouseInputEventSource* /*sender*/,
                                              const kol::MouseButtonEvent& event) {
    if (!IsClaimed(event.event)) {
        PressAt(PointOf(event.event));
    }
}

void MatchScreenSelectController::OnMouseUp(kol::MouseInputEventSource* /*sender*/,
                                            const kol::MouseButtonEvent& event) {
    // Not filtered by IsClaimed, so a press that began on the board ends even when released over
    // an interface object; ReleaseAt ignores a release with no press.
    ReleaseAt(PointOf(event.event));
}

void MatchScreenSelectController::OnMouseMove(kol::MouseInputEventSource* /*sender*/,
                                              const kol::MouseInputEvent& event) {
    // Moving onto an interface object drops the press and the hover mark but keeps the selection.
    if (IsClaimed(event)) {
        Abandon();
        return;
    }
    MoveTo(PointOf(event));
}

void MatchScreenSelectController::OnMouseLeave(kol::MouseInputEventSource* /*sender*/) {
    Abandon();
}

// A finger that lands on an interface object is that object's, as a mouse
// press is.
void MatchScreenSelectController::OnTouchBegin(kol::TouchInputEventSource* /*sender*/,
                                               const kol::TouchList& touches) {
    if (!touches.empty() && !IsClaimed(touches.front())) {
        PressAt(PointOf(touches.front()));
    }
}

void MatchScreenSelectController::OnTouchEnd(kol::TouchInputEventSource* /*sender*/,
                                             const kol::TouchList& touches) {
    if (!touches.empty()) {
        // As with the mouse, a touch end counts even over an interface object.
        ReleaseAt(PointOf(touches.front()));
    }
}

void MatchScreenSelectController::OnTouchMove(kol::TouchInputEventSource* /*sender*/,
                                              const kol::TouchList& touches) {
    // Unlike a mouse move, a claimed touch move is ignored without abandoning the press.
    if (!touches.empty() && !IsClaimed(touches.front())) {
        MoveTo(PointOf(touches.front()));
    }
}

void MatchScreenSelectController::OnTouchCancel(kol::TouchInputEventSource* /*sender*/,
                                                const kol::TouchList& /*touches*/) {
    Abandon();
}

// A press on a neighbour of the selection swaps at once; anywhere else the
// selection waits for the release.
void MatchScreenSelectController::PressAt(const kol::WindowPoint& point) {
    const Cell* cell = CellAt(point);
    // pressed_ is set before TrySwap, which clears it on success, so a press that swapped leaves
    // nothing for the following release or drag.
    pressed_ = true;
    pressPoint_ = point;
    // With nothing selected, the other cell passed on is kNoCellPosition and the logic's answer
    // decides.
    if (cell != nullptr && cell->GetPosition() != selected_) {
        TrySwap(cell->GetPosition(), selected_);
    }
}

// A click: press and release on the same cell.
void MatchScreenSelectController::ReleaseAt(const kol::WindowPoint& point) {
    // A release after a swap or Abandon has no press and does nothing.
    if (!pressed_) {
        return;
    }
    pressed_ = false;
    const Cell* cell = CellAt(point);
    // Cells are compared by pointer: a press and release on different cells, or with either off
    // the board, is no click.
    if (cell == nullptr || cell != CellAt(pressPoint_)) {
        return;
    }
    // The event is fired, but selected_ and the marks are left as they are.
    if (!IsMovable(*cell)) {
        screen_.GetMatchScreenEvents().Fire(&MatchScreenEventSink::OnSelectionCleared,
                                            static_cast<MatchResourceScreen&>(screen_), cell->GetPosition());
        return;
    }
    // Clicking the selected cell gives kNoCellPosition and deselects; with (2,3) selected, a click
    // on (2,3) gives none and a click on (4,1) selects (4,1).
    const CellPosition selected = cell->GetPosition() == selected_ ? kNoCellPosition : cell->GetPosition();
    Mark(selected, BallMark::Selected);
    selected_ = selected;
    if (selected_ == kNoCellPosition) {
        return;
    }
    // The sound and the event come only for a new selection, not for a deselection.
    PlaySelectSound();
    screen_.GetMatchScreenEvents().Fire(&MatchScreenEventSink::OnCellSelected,
                                        static_cast<MatchResourceScreen&>(screen_), selected_);
}

void MatchScreenSelectController::MoveTo(const kol::WindowPoint& point) {
    if (pressed_) {
        Drag(point);
    } else {
        Hover(point);
    }
}

// The pressed cell goes one step toward the pointer: along its column, or
// along its row while the pointer stays in that row. A diagonal drag waits
// until the pointer is back in the row or the column.
void MatchScreenSelectController::Drag(const kol::WindowPoint& point) {
    const Cell* pointed = CellAt(point);
    const Cell* pressed = CellAt(pressPoint_);
    if (pointed == nullptr || pressed == nullptr || pointed == pressed) {
        return;
    }
    // Pressed at (3,3): a pointer at (3,6) shares the column and gives (3,4); a pointer at (5,3)
    // gives (4,3); a pointer at (5,4) gives (4,4), two steps away, so nothing happens.
    const CellPosition from = pressed->GetPosition();
    const CellPosition to = pointed->x == from.x
                                ? CellPosition{from.x, from.y + StepToward(from.y, pointed->y)}
                                : CellPosition{from.x + StepToward(from.x, pointed->x), pointed->y};
    // A taken swap clears pressed_, so the rest of the drag only hovers, which allows one swap per
    // drag.
    if (AreNeighbours(from, to) && TrySwap(from, to)) {
        PlaySelectSound();
    }
}

void MatchScreenSelectController::Hover(const kol::WindowPoint& point) {
    const Cell* cell = CellAt(point);
    // Only a movable cell gets the hover mark; anywhere else clears it.
    Mark(cell != nullptr && IsMovable(*cell) ? cell->GetPosition() : kNoCellPosition, BallMark::Hovered);
}

void MatchScreenSelectController::Abandon() {
    pressed_ = false;
    // The selected mark and selected_ stay.
    Mark(kNoCellPosition, BallMark::Hovered);
}

Cell* MatchScreenSelectController::CellAt(const kol::WindowPoint& point) const {
    const FieldDrawContext& context = screen_.GetFieldDrawContext();
    return context.GetField().GetCellAt(context.WindowToCell(point));
}

bool MatchScreenSelectController::IsMovable(const Cell& cell) {
    return cell.IsMovable() && !cell.HasFlag(CellFlag::Appearing);
}

void MatchScreenSelectController::Mark(const CellPosition& cell, BallMark mark) const {
    for (const kol::RefCounterPtr<CellDrawer>& drawer :
         screen_.GetFieldDrawer().GetLayer(CellDrawerSymbol::kFieldLayer)) {
        auto* ball = dynamic_cast<CellDrawerBall*>(drawer.Get());
        if (ball == nullptr) {
            continue;
        }
        // kNoCellPosition never matches, so it clears the mark on every ball.
        const bool marked = cell != kNoCellPosition && ball->GetCellPosition() == cell;
        if (mark == BallMark::Hovered) {
            ball->SetHovered(marked);
        } else {
            ball->SetSelected(marked);
        }
    }
}

bool MatchScreenSelectController::TrySwap(const CellPosition& pressed, const CellPosition& other) {
    // On false nothing changes: the selection and the press stay.
    if (!screen_.GetMatchLogic().TrySwap(pressed, other)) {
        return false;
    }
    Mark(kNoCellPosition, BallMark::Selected);
    pressed_ = false;
    selected_ = kNoCellPosition;
    return true;
}

void MatchScreenSelectController::PlaySelectSound() const {
    screen_.GetContext().GetSoundEngine().Play(kSymbolSelectSound);
}

}  // namespace Ombrion
