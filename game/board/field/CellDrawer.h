#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "game/board/field/HeldCells.h"
#include "game/rules/Cell.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

class FieldDrawContext;

// The position of a drawer that belongs to no cell.
inline constexpr CellPosition kNoCellPosition{-1, -1};

// One animated thing on the board (a ball, a tile, a swap, an effect), kept
// in a layer of the field drawer, which advances it every frame and drops it
// once its Update answers false.
//
// A drawer that animates a cell holds it in the match logic through HoldCell,
// so that the rules leave the cell alone. The base gives every hold back when
// the drawer finishes, when it is stopped and at the latest when it goes, so
// that a drawer dropped in the middle of its animation (the screen closing)
// leaves no cell busy for ever.
class CellDrawer : public kol::RefCounter {
public:
    // The context places the drawer on the board and gives it the match logic
    // whose cells it holds; a drawer that holds no cell may go without one.
    explicit CellDrawer(const kol::RefCounterPtr<FieldDrawContext>& context);
    CellDrawer(const CellDrawer&) = delete;
    CellDrawer& operator=(const CellDrawer&) = delete;

    // The cell the drawer belongs to; kNoCellPosition when it belongs to none.
    virtual CellPosition GetCellPosition() const { return kNoCellPosition; }
    // Advances by dt seconds; false once the drawer has finished.
    virtual bool Update(float dt) = 0;
    virtual void Draw() {}
    // Called on every drawer after the field drawer has sorted its layers.
    virtual void AfterSort() {}
    // Ends idle effects at once (StopEffects) and gives back every held cell.
    // Drawers that have no idle effect run on.
    void Stop();
    // A shared timer of that name fired.
    virtual void OnTimelineEvent(const std::string& /*name*/) {}

    // Gives back every hold the drawer still has; the field drawer calls it
    // when the drawer finishes.
    void ReleaseHeldCells() { heldCells_.ReleaseAll(); }
    bool IsHoldingCells() const { return !heldCells_.IsEmpty(); }
    const kol::RefCounterPtr<FieldDrawContext>& GetContext() const { return context_; }

protected:
    // What a drawer's Stop ends besides its holds: emitters, idle animations.
    virtual void StopEffects() {}
    // Holds the cell until ReleaseCell, the end of the drawer or its Stop; null
    // outside the grid, on a hole, or for a drawer without a context.
    kol::RefCounterPtr<Cell> HoldCell(const CellPosition& position) { return heldCells_.Hold(position); }
    // Gives back one hold this drawer took on the cell; false when it has none there.
    bool ReleaseCell(const Cell& cell) { return heldCells_.Release(cell); }

private:
    kol::RefCounterPtr<FieldDrawContext> context_;
    // Declared after the context: the holds go back before the context is let go.
    HeldCells heldCells_;
};

}  // namespace Ombrion
