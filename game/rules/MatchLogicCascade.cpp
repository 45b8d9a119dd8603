// Reachable marks, falling and refilling, and the starting fill of a cascade board.
#include <utility>

#include "game/rules/MatchLogic.h"

namespace Ombrion {

namespace {

const CellPosition kUp{0, -1};

// The rules' shuffles draw one value per index, so a row must never hold more
// pairs than the generator's range.
static_assert(Field::kMaxGridSize <= kol::RandomGenerator::kMax);

bool IsMarkedReachable(const Field& field, const CellPosition& position) {
    const Cell* cell = field.GetCellAt(position);
    return cell != nullptr && cell->IsReal() && cell->HasFlag(CellFlag::Reachable);
}

}  // namespace

// Marks spread only downward, so one pass from the top row down marks a cell
// exactly when it is a source or a marked cell lies above it, straight or diagonally.
void MatchLogic::MarkReachable(bool withSymbols) {
    for (int32_t y = 0; y < field_->GetHeight(); ++y) {
        for (int32_t x = 0; x < field_->GetWidth(); ++x) {
            Cell* cell = field_->GetCell({x, y});
            if (cell == nullptr || !cell->IsReal()) {
                continue;
            }
            cell->ClearFlag(CellFlag::Reachable);
            if (cell->symbol == Symbol::BuildingStone || cell->lock != 0) {
                continue;
            }
            const bool source = cell->generator || (withSymbols && cell->symbol != Symbol::Empty);
            if (source || IsMarkedReachable(*field_, {x - 1, y - 1}) ||
                IsMarkedReachable(*field_, {x, y - 1}) || IsMarkedReachable(*field_, {x + 1, y - 1})) {
                cell->SetFlag(CellFlag::Reachable);
            }
        }
    }
}

bool MatchLogic::FallStep() {
    bool changed = false;
    // Once a symbol is on its way somewhere, no generator in this row or the
    // rows above drops the requested stone during this step.
    bool blocked = false;
    for (int32_t y = field_->GetHeight() - 1; y >= 0; --y) {
        fallPairs_.clear();
        for (int32_t x = 0; x < field_->GetWidth(); ++x) {
            Cell* target = FreeEmptyCellAt({x, y});
            if (target == nullptr) {
                continue;
            }
            Cell* source = nullptr;
            if (!FindFallSource(target->GetPosition(), source)) {
                blocked = true;
                continue;
            }
            fallPairs_.push_back({source, target});
        }
        for (size_t k = 1; k < fallPairs_.size(); ++k) {
            std::swap(fallPairs_[k], fallPairs_[RandomIndex(k + 1)]);
        }
        for (const FallPair& pair : fallPairs_) {
            if (pair.source != nullptr && pair.source->IsMovable()) {
                MoveSymbol(*pair.source, *pair.target);
                ReportStoneAtBottom(*pair.target);
                changed = true;
            } else if (pair.target->generator && RefillGenerator(*pair.target, blocked)) {
                changed = true;
            }
        }
    }
    return changed;
}

// False when the target must wait because something is about to arrive in
// the cell above it. Otherwise the source is the symbol straight above, or
// one diagonally above whose column has no empty cell beside the target to fall into.
bool MatchLogic::FindFallSource(const CellPosition& target, Cell*& source) {
    source = nullptr;
    Cell* above = field_->GetCellAt(target + kUp);
    if (above != nullptr && above->IsReal()) {
        if (above->IsHeld()) {
            return false;
        }
        if (above->symbol == Symbol::Empty && (above->HasFlag(CellFlag::Reachable) || above->generator)) {
            return false;
        }
        if (above->IsMovable()) {
            source = above;
            return true;
        }
    }
    const int32_t side = random_.Next() % 2 == 1 ? 1 : -1;
    source = FindDiagonalSource(target, side);
    if (source == nullptr) {
        source = FindDiagonalSource(target, -side);
    }
    return true;
}

Cell* MatchLogic::FindDiagonalSource(const CellPosition& target, int32_t side) const {
    const CellPosition beside = target + CellPosition{side, 0};
    // An empty cell beside is filled from its own column.
    if (FreeEmptyCellAt(beside) != nullptr) {
        return nullptr;
    }
    return MovableCellAt(beside + kUp);
}

bool MatchLogic::RefillGenerator(Cell& generator, bool blocked) {
    bool struck = false;
    if (stonePending_ && !blocked) {
        if (HasRealCellBelow(generator.GetPosition())) {
            generator.symbol = Symbol::Stone;
            generator.ClearFlag(CellFlag::Matched);
            stonePending_ = false;
            Fire(&MatchLogicEventSink::OnStoneAppeared, *this, generator.GetPosition());
            return true;
        }
        // A strike only makes way for a generator that can drop the stone;
        // without one it would strike and refill for ever.
        if (field_->CanDropStone()) {
            struck = StrikeColumnTopForStone();
        }
    }
    if (!PutRandomSymbol(generator)) {
        return struck;
    }
    Fire(&MatchLogicEventSink::OnSymbolAppeared, *this, generator.GetPosition());
    return true;
}

// A generator at the foot of its column cannot drop the stone; it strikes a
// symbol at the top of some column instead, keeping the request for another generator.
bool MatchLogic::StrikeColumnTopForStone() {
    candidates_.clear();
    for (int32_t x = 0; x < field_->GetWidth(); ++x) {
        for (int32_t y = 0; y < field_->GetHeight(); ++y) {
            Cell* cell = field_->GetCell({x, y});
            if (cell != nullptr && cell->IsReal() && !cell->IsHeld() && cell->symbol != Symbol::Empty &&
                cell->symbol != Symbol::Stone && HasRealCellBelow(cell->GetPosition())) {
                candidates_.push_back(cell);
                break;
            }
        }
    }
    // No column has a symbol to strike: nothing to draw among.
    if (candidates_.empty()) {
        return false;
    }
    Cell& chosen = *candidates_[RandomIndex(candidates_.size())];
    const SettleGuard guard(*this);
    DestroySymbol(chosen);
    CollectBuildingStone(chosen.GetPosition());
    return true;
}

// Draws the cell's new symbol from the field's list. A code that generators
// may not drop (the empty code a level's own list ends with) writes nothing,
// so that refilling stops instead of writing empty cells for ever.
bool MatchLogic::PutRandomSymbol(Cell& cell) {
    const std::vector<SymbolCode>& symbols = field_->GetSymbols();
    if (symbols.empty()) {
        return false;
    }
    const SymbolCode symbol = symbols[RandomIndex(symbols.size())];
    if (!IsGeneratorSymbol(symbol)) {
        return false;
    }
    cell.symbol = symbol;
    cell.ClearFlag(CellFlag::Matched);
    return true;
}

void MatchLogic::MoveSymbol(Cell& source, Cell& target) {
    target.symbol = source.symbol;
    source.symbol = Symbol::Empty;
    source.ClearFlag(CellFlag::Matched);
    target.ClearFlag(CellFlag::Matched);
    Fire(&MatchLogicEventSink::OnSymbolMoved, *this,
         CellPositionPair{source.GetPosition(), target.GetPosition()});
}

bool MatchLogic::PopulateStep() {
    bool changed = false;
    for (int32_t y = field_->GetHeight() - 1; y >= 0; --y) {
        for (int32_t x = 0; x < field_->GetWidth(); ++x) {
            Cell* cell = field_->GetCell({x, y});
            if (cell == nullptr || !cell->IsReal()) {
                continue;
            }
            if (cell->HasFlag(CellFlag::Reachable) || cell->lock != 0) {
                if (cell->symbol == Symbol::Empty && PutRandomSymbol(*cell)) {
                    changed = true;
                }
            } else if (cell->symbol != Symbol::Empty && cell->symbol != Symbol::BuildingStone) {
                // Nothing could ever refill this cell; only building stones stay.
                cell->symbol = Symbol::Empty;
                changed = true;
            }
        }
    }
    return changed;
}

size_t MatchLogic::RandomIndex(size_t count) {
    return static_cast<size_t>(random_.Next()) % count;
}

}  // namespace Ombrion
