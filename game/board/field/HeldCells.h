#pragma once

#include <vector>

#include "engine/core/base/RefCounter.h"
#include "game/rules/Cell.h"
#include "game/rules/CellPosition.h"
#include "game/rules/MatchLogic.h"

namespace Ombrion {

// The holds one animation has put on cells of the match logic. Every hold it
// takes is given back exactly once: by Release, by ReleaseAll or when it goes,
// so that a cell never stays busy after its animation has ended.
class HeldCells {
public:
    HeldCells() = default;
    explicit HeldCells(const kol::RefCounterPtr<MatchLogic>& logic) : logic_(logic) {}
    ~HeldCells() { ReleaseAll(); }
    HeldCells(const HeldCells&) = delete;
    HeldCells& operator=(const HeldCells&) = delete;

    // Holds the cell at the position; null, holding nothing, outside the grid,
    // on a hole or without a match logic.
    kol::RefCounterPtr<Cell> Hold(const CellPosition& position);
    // Gives back one hold taken on the cell; false when none is held there.
    bool Release(const Cell& cell);
    // Gives back every hold still taken. The list is emptied first, so that a
    // listener of the release that reaches this object finds nothing left.
    void ReleaseAll();

    bool IsHolding(const Cell& cell) const;
    bool IsEmpty() const { return cells_.empty(); }

private:
    kol::RefCounterPtr<MatchLogic> logic_;
    std::vector<kol::RefCounterPtr<Cell>> cells_;
};

}  // namespace Ombrion
