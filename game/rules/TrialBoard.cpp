#include "game/rules/TrialBoard.h"

#include "game/rules/Field.h"

namespace Ombrion {

namespace {

// Counts in no run: the frame, a hole, a border cell or a held cell.
constexpr SymbolCode kNoRun = -1;

}  // namespace

void TrialBoard::Load(const Field& field) {
    width_ = field.GetWidth();
    height_ = field.GetHeight();
    stride_ = width_ + 2;
    slots_.assign(static_cast<size_t>(stride_) * static_cast<size_t>(height_ + 2), Slot{kNoRun, 0, false, {}});
    hasMatchedCells_ = false;
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            const Cell* cell = field.GetCell({x, y});
            if (cell == nullptr) {
                continue;
            }
            Slot& slot = slots_[SlotOf({x, y})];
            if (cell->IsReal() && !cell->IsHeld()) {
                slot.symbol = cell->symbol;
            }
            slot.movable = cell->IsMovable();
            slot.weight = 10 * cell->lock + 2 * cell->tile;
            hasMatchedCells_ = hasMatchedCells_ || cell->HasFlag(CellFlag::Matched);
        }
    }
    ComputeRuns();
}

// A run length fits a byte, since the grid is at most Field::kMaxGridSize
// wide and high; runs of the frame's "no symbol" are never asked for.
void TrialBoard::ComputeRuns() {
    static_assert(Field::kMaxGridSize < 255);
    const ptrdiff_t count = static_cast<ptrdiff_t>(slots_.size());
    const auto extend = [](Slot& slot, const Slot& next, Direction direction) {
        slot.runs[direction] =
            slot.symbol == next.symbol ? static_cast<uint8_t>(next.runs[direction] + 1) : uint8_t{1};
    };
    for (ptrdiff_t slot = stride_; slot < count - stride_; ++slot) {
        extend(slots_[slot], slots_[slot - 1], kLeft);
        extend(slots_[slot], slots_[slot - stride_], kUp);
    }
    for (ptrdiff_t slot = count - stride_ - 1; slot >= stride_; --slot) {
        extend(slots_[slot], slots_[slot + 1], kRight);
        extend(slots_[slot], slots_[slot + stride_], kDown);
    }
}

// After the exchange the first cell holds the second symbol and the second
// cell the first. The runs that make their lines lie outside the two cells,
// unchanged by the exchange, so the run lengths give them at once. Lines
// through different cells hold different symbols and share no cell, but a
// cell's row line and column line share the cell itself.
TrialBoard::Trial TrialBoard::TrySlots(ptrdiff_t first, ptrdiff_t second) const {
    const SymbolCode firstSymbol = slots_[first].symbol;
    const SymbolCode secondSymbol = slots_[second].symbol;
    if (firstSymbol == secondSymbol) {
        return TryEqualSymbols(first, second);
    }
    const bool horizontal = second - first == 1;
    const ptrdiff_t along = second - first;
    const ptrdiff_t across = horizontal ? stride_ : 1;
    const Direction alongBack = horizontal ? kLeft : kUp;
    const Direction alongForward = horizontal ? kRight : kDown;
    const Direction acrossBack = horizontal ? kUp : kLeft;
    const Direction acrossForward = horizontal ? kDown : kRight;
    Trial trial;
    const auto addLines = [&](ptrdiff_t center, SymbolCode symbol, int32_t back, int32_t forward) {
        if (IsJoker(symbol)) {
            return;
        }
        const int32_t up = Reach(center - across, symbol, acrossBack);
        const int32_t down = Reach(center + across, symbol, acrossForward);
        const bool alongLine = back + forward >= 2;
        const bool acrossLine = up + down >= 2;
        if (alongLine) {
            AddSpan(trial, center - back * along, center + forward * along, along);
        }
        if (acrossLine) {
            AddSpan(trial, center - up * across, center + down * across, across);
        }
        if (alongLine && acrossLine) {
            --trial.cells;
            trial.weight -= slots_[center].weight;
        }
    };
    addLines(first, secondSymbol, Reach(first - along, secondSymbol, alongBack), 0);
    addLines(second, firstSymbol, 0, Reach(second + along, firstSymbol, alongForward));
    return trial;
}

void TrialBoard::AddSpan(Trial& trial, ptrdiff_t from, ptrdiff_t to, ptrdiff_t step) const {
    for (ptrdiff_t slot = from; slot <= to; slot += step) {
        ++trial.cells;
        trial.weight += slots_[slot].weight;
    }
}

// Swapping two equal symbols changes nothing: the lines through the two cells
// as they are count. They share the cells of the line along the swap, which
// holds both; the lines across hold cells of their own.
TrialBoard::Trial TrialBoard::TryEqualSymbols(ptrdiff_t first, ptrdiff_t second) const {
    const SymbolCode symbol = slots_[first].symbol;
    Trial trial;
    if (IsJoker(symbol)) {
        return trial;
    }
    const bool horizontal = second - first == 1;
    const ptrdiff_t along = second - first;
    const ptrdiff_t across = horizontal ? stride_ : 1;
    const int32_t back = slots_[first].runs[horizontal ? kLeft : kUp] - 1;
    const int32_t forward = slots_[second].runs[horizontal ? kRight : kDown] - 1;
    const bool alongLine = back + forward + 2 >= 3;
    if (alongLine) {
        AddSpan(trial, first - back * along, second + forward * along, along);
    }
    for (const ptrdiff_t center : {first, second}) {
        const int32_t up = slots_[center].runs[horizontal ? kUp : kLeft] - 1;
        const int32_t down = slots_[center].runs[horizontal ? kDown : kRight] - 1;
        if (up + down >= 2) {
            AddSpan(trial, center - up * across, center + down * across, across);
            if (alongLine) {
                --trial.cells;
                trial.weight -= slots_[center].weight;
            }
        }
    }
    return trial;
}

}  // namespace Ombrion
