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
    slots_.assign(static_cast<size_t>(stride_) * static_cast<size_t>(height_ + 2), Slot{kNoRun, 0, false});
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
            slot.weight = cell->HintWeight();
            hasMatchedCells_ = hasMatchedCells_ || cell->HasFlag(CellFlag::Matched);
        }
    }
}

// After the exchange the first cell holds the second symbol and the second
// cell the first. The runs that make their lines lie outside the two cells,
// unchanged by the exchange. Lines through different cells hold different
// symbols and share no cell, but a cell's row line and column line share the
// cell itself.
TrialBoard::Trial TrialBoard::TrySlots(ptrdiff_t first, ptrdiff_t second) const {
    const SymbolCode firstSymbol = slots_[first].symbol;
    const SymbolCode secondSymbol = slots_[second].symbol;
    if (firstSymbol == secondSymbol) {
        return TryEqualSymbols(first, second);
    }
    const ptrdiff_t along = second - first;
    const ptrdiff_t across = along == 1 ? stride_ : 1;
    Trial trial;
    const auto addLines = [&](ptrdiff_t center, SymbolCode symbol, int32_t back, int32_t forward) {
        if (IsJoker(symbol)) {
            return;
        }
        const int32_t up = Reach(center - across, -across, symbol);
        const int32_t down = Reach(center + across, across, symbol);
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
    addLines(first, secondSymbol, Reach(first - along, -along, secondSymbol), 0);
    addLines(second, firstSymbol, 0, Reach(second + along, along, firstSymbol));
    return trial;
}

void TrialBoard::AddSpan(Trial& trial, ptrdiff_t from, ptrdiff_t to, ptrdiff_t step) const {
    for (ptrdiff_t slot = from; slot <= to; slot += step) {
        ++trial.cells;
        trial.weight += slots_[slot].weight;
    }
}

// Swapping two equal symbols changes nothing: the lines through the two cells
// as they are count. They share the line along the swap, which holds both
// cells; the lines across hold cells of their own.
TrialBoard::Trial TrialBoard::TryEqualSymbols(ptrdiff_t first, ptrdiff_t second) const {
    const SymbolCode symbol = slots_[first].symbol;
    Trial trial;
    if (IsJoker(symbol)) {
        return trial;
    }
    const ptrdiff_t along = second - first;
    const ptrdiff_t across = along == 1 ? stride_ : 1;
    const int32_t back = Reach(first - along, -along, symbol);
    const int32_t forward = Reach(second + along, along, symbol);
    const bool alongLine = back + forward + 2 >= 3;
    if (alongLine) {
        AddSpan(trial, first - back * along, second + forward * along, along);
    }
    for (const ptrdiff_t center : {first, second}) {
        const int32_t up = Reach(center - across, -across, symbol);
        const int32_t down = Reach(center + across, across, symbol);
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
