/*
 * Tracks the cells one animation holds in the match logic. It records only the holds the logic
 * granted and hands each one back through ReleaseCell.
 */
#include "game/board/field/HeldCells.h"

#include <algorithm>

namespace Ombrion {

kol::RefCounterPtr<Cell> HeldCells::Hold(const CellPosition& position) {
    if (!logic_) {
        return {};
    }
    kol::RefCounterPtr<Cell> cell = logic_->HoldCell(position);
    if (cell) {
        cells_.push_back(cell);
    }
    return cell;
}

bool HeldCells::Release(const Cell& cell) {
    const auto found = std::find_if(cells_.begin(), cells_.end(), [&](const kol::RefCounterPtr<Cell>& held) {
        return held.Get() == &cell;
    });
    if (found == cells_.end()) {
        return false;
    }
    // The pointer is copied before the erase so the cell stays referenced while the logic releases
    // it. With duplicate holds on one cell, only the first is given back.
    const kol::RefCounterPtr<Cell> released = *found;
    cells_.erase(found);
    logic_->ReleaseCell(released.Get());
    return true;
}

void HeldCells::ReleaseAll() {
    std::vector<kol::RefCounterPtr<Cell>> released;
    released.swap(cells_);
    for (const kol::RefCounterPtr<Cell>& cell : released) {
        logic_->ReleaseCell(cell.Get());
    }
}

bool HeldCells::IsHolding(const Cell& cell) const {
    return std::any_of(cells_.begin(), cells_.end(),
                       [&](const kol::RefCounterPtr<Cell>& held) { return held.Get() == &cell; });
}

}  // namespace Ombrion
