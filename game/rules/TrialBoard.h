#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/rules/CellPosition.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion {

class Field;

// A compact copy of what a trial swap reads, so that hints and the dead-board
// check can try every swap of a board quickly and without allocating: per
// slot the symbol a run of a line can count (none for a hole, a border cell or
// a held cell), whether the cell may be swapped and what it adds to a hint's
// score. The grid is framed by one slot of nothing on every side, so that runs
// stop there.
class TrialBoard {
public:
    // The lines a trial swap would make: their distinct cells, and the chains
    // and tile layers on them as a hint weighs them.
    struct Trial {
        int32_t cells = 0;
        int32_t weight = 0;
    };

    // Takes the board as it is now; the storage is reused from call to call.
    void Load(const Field& field);

    // Whether some cell carried the matched mark when the board was taken.
    bool HasMatchedCells() const { return hasMatchedCells_; }
    // The position lies inside the grid or right next to it.
    bool IsMovable(const CellPosition& position) const { return slots_[SlotOf(position)].movable; }
    // The lines through a and b, along their row and their column, once the
    // symbols of the two cells are exchanged. Both cells must be movable, b
    // being a's right or lower neighbour.
    Trial Try(const CellPosition& a, const CellPosition& b) { return TrySlots(SlotOf(a), SlotOf(b)); }
    // Tries every swap of a movable cell with its movable right neighbour,
    // then with its movable lower neighbour, the cells taken in rows from the
    // top, each from the left: visit (a, b, trial).
    template <typename Visit>
    void ForEachSwap(Visit visit) {
        for (int32_t y = 0; y < height_; ++y) {
            ptrdiff_t slot = SlotOf({0, y});
            for (int32_t x = 0; x < width_; ++x, ++slot) {
                if (!slots_[slot].movable) {
                    continue;
                }
                if (slots_[slot + 1].movable) {
                    visit(CellPosition{x, y}, CellPosition{x + 1, y}, TrySlots(slot, slot + 1));
                }
                if (slots_[slot + stride_].movable) {
                    visit(CellPosition{x, y}, CellPosition{x, y + 1}, TrySlots(slot, slot + stride_));
                }
            }
        }
    }

private:
    struct Slot {
        SymbolCode symbol;
        int32_t weight;
        bool movable;
    };

    ptrdiff_t SlotOf(const CellPosition& position) const {
        return static_cast<ptrdiff_t>(position.y + 1) * stride_ + position.x + 1;
    }
    // How many cells from the slot on, in steps of step, hold the symbol.
    int32_t Reach(ptrdiff_t slot, ptrdiff_t step, SymbolCode symbol) const {
        int32_t count = 0;
        for (; slots_[slot].symbol == symbol; slot += step) {
            ++count;
        }
        return count;
    }
    Trial TrySlots(ptrdiff_t first, ptrdiff_t second) const;
    void AddSpan(Trial& trial, ptrdiff_t from, ptrdiff_t to, ptrdiff_t step) const;
    Trial TryEqualSymbols(ptrdiff_t first, ptrdiff_t second) const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    ptrdiff_t stride_ = 0;
    bool hasMatchedCells_ = false;
    std::vector<Slot> slots_;
};

}  // namespace Ombrion
