#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/platform/MouseInputEventSource.h"
#include "engine/platform/TouchInputEventSource.h"
#include "engine/platform/WorldProjection.h"
#include "game/board/field/CellDrawer.h"
#include "game/board/screen/MatchScreenController.h"
#include "game/rules/Cell.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

class MatchScreen;

// Turns the player's mouse and touch input on the board into selections and
// swaps: a click selects a cell and a second click on it deselects it; a
// press on a neighbour of the selection swaps at once; a drag swaps the
// pressed cell with its neighbour toward the pointer, once per drag; a
// selection ends once the board takes its cell. Marks the ball under the
// pointer and the selected ball on their ball drawers. Input that an
// interface object claimed does not reach the board.
class MatchScreenSelectController : public MatchScreenController,
                                    public kol::MouseInputEventSink,
                                    public kol::TouchInputEventSink {
public:
    explicit MatchScreenSelectController(MatchScreen& screen);

    // Drops the selection once its cell can no longer move.
    bool Update(float dt) override;

    // Any button.
    void OnMouseDown(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnMouseUp(kol::MouseInputEventSource* sender, const kol::MouseButtonEvent& event) override;
    void OnMouseMove(kol::MouseInputEventSource* sender, const kol::MouseInputEvent& event) override;
    void OnMouseLeave(kol::MouseInputEventSource* sender) override;
    // Only the first touch of each event counts.
    void OnTouchBegin(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchEnd(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchMove(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;
    void OnTouchCancel(kol::TouchInputEventSource* sender, const kol::TouchList& touches) override;

    // kNoCellPosition while nothing is selected.
    const CellPosition& GetSelectedCell() const { return selected_; }
    bool IsPressed() const { return pressed_; }

private:
    enum class BallMark { Hovered, Selected };

    void PressAt(const kol::WindowPoint& point);
    void ReleaseAt(const kol::WindowPoint& point);
    void MoveTo(const kol::WindowPoint& point);
    void Drag(const kol::WindowPoint& point);
    void Hover(const kol::WindowPoint& point);
    // The pointer left the board for the window's edge or an interface object.
    void Abandon();

    // The board's cell under the window point; null off the board and on holes.
    Cell* CellAt(const kol::WindowPoint& point) const;
    // Free to be swapped and not still appearing.
    static bool IsMovable(const Cell& cell);
    // Sets the mark on the ball of the cell and clears it on every other ball;
    // kNoCellPosition clears it everywhere.
    void Mark(const CellPosition& cell, BallMark mark) const;
    // True when the logic took the two cells as a swap (done, rejected or
    // refused); the selection and the press are then over.
    bool TrySwap(const CellPosition& pressed, const CellPosition& other);
    void PlaySelectSound() const;

    MatchScreen& screen_;
    bool pressed_ = false;
    kol::WindowPoint pressPoint_;
    CellPosition selected_ = kNoCellPosition;
    kol::EventSubscription mouseSubscription_;
    kol::EventSubscription touchSubscription_;
};

}  // namespace Ombrion
