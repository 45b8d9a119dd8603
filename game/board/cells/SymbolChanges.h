#pragma once

#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TimelineAnimation.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/field/HeldCells.h"
#include "game/rules/Cell.h"
#include "game/rules/CellPosition.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion {

class FieldDrawContext;

// Symbols of the board turned into other symbols on screen: the old ball
// plays a disappear animation on its image while its cell is held, then a new
// ball of the cell's symbol appears with the appear animation (which holds
// the cell in turn) and the old ball goes. The board model changes at once.
class SymbolChanges {
public:
    SymbolChanges(const kol::RefCounterPtr<FieldDrawContext>& context, std::string disappearName,
                  std::string appearName);
    SymbolChanges(const SymbolChanges&) = delete;
    SymbolChanges& operator=(const SymbolChanges&) = delete;

    // Gives the cell the new symbol and clears its matched mark, when the ball
    // at the cell has an image and the disappear animation exists; the cell is
    // then held until the animation has played. False, changing nothing, otherwise.
    bool Start(Cell& cell, SymbolCode symbol);
    // Advances the disappear animations; a finished one gives way to the new
    // ball and its appear animation and releases its cell.
    void Update(float dt);
    bool IsEmpty() const { return changes_.empty(); }
    // Releases the cells of the changes still playing.
    void ReleaseAll() { held_.ReleaseAll(); }

private:
    struct Change {
        CellPosition position;
        kol::RefCounterPtr<kol::TimelineAnimation> disappear;
        kol::RefCounterPtr<CellDrawerBall> oldBall;
        kol::RefCounterPtr<Cell> cell;
    };

    // True once the change has played out.
    bool Advance(Change& change, float dt);
    void ShowNewBall(const CellPosition& position) const;

    kol::RefCounterPtr<FieldDrawContext> context_;
    std::string disappearName_;
    std::string appearName_;
    std::vector<Change> changes_;
    HeldCells held_;
};

}  // namespace Ombrion
