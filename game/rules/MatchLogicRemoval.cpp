// Removal of matches, hits on cells, building stones and the firing of jokers.
#include <vector>

#include "game/rules/CellTest.h"
#include "game/rules/MatchLogic.h"

namespace Ombrion {

void MatchLogic::RemoveMatches(const MatchList& matches, bool initial) {
    const CellPositionSet cells = matches.CollectCells();
    if (cells.empty()) {
        return;
    }
    // The removal carries the combo count from before the increment below, so the first removal
    // after comboCount_ is reset reports 0, the next one 1, and so on.
    const MatchRemoval removal{&matches, comboCount_};
    if (!initial) {
        Fire(&MatchLogicEventSink::OnMatchesRemoved, *this, removal);
        ++comboCount_;
    }
    for (const CellPosition& position : cells) {
        Cell* cell = field_->GetCellAt(position);
        if (cell == nullptr) {
            continue;
        }
        // While the starting board is built, the symbol is simply emptied: no event fires, and
        // chains and tile layers stay as the level set them.
        if (initial) {
            cell->symbol = Symbol::Empty;
            cell->ClearFlag(CellFlag::Matched);
        } else {
            HitMatchedCell(*cell, &removal);
        }
    }
    // An earned joker is handled only during play; the pending mark is dropped even when its cell
    // is missing, so a later removal never places it again.
    if (initial || !pendingJoker_.pending) {
        return;
    }
    // The joker appears when the animation holding its cell lets it go.
    if (Cell* cell = field_->GetCellAt(pendingJoker_.position)) {
        // JokerM4 gets its own flag; any other pending symbol gets the JokerM5 flag.
        cell->SetFlag(pendingJoker_.symbol == Symbol::JokerM4 ? CellFlag::PendingJokerM4
                                                              : CellFlag::PendingJokerM5);
    }
    pendingJoker_.pending = false;
}

void MatchLogic::HitMatchedCell(Cell& cell, const MatchRemoval* removal) {
    // A chained cell absorbs the hit and keeps its symbol. A positive lock loses one link, but a
    // negative lock never changes, so such a cell survives every match hit while still firing
    // OnChainHit.
    if (cell.lock != 0) {
        if (cell.lock > 0) {
            --cell.lock;
        }
        Fire(&MatchLogicEventSink::OnChainHit, *this, cell.GetPosition());
        return;
    }
    ClearDestroyedSymbol(cell, removal, true);
}

void MatchLogic::DestroySymbol(Cell& cell) {
    // Held cells and non-symbols (empty cells, building stones) are left alone. Unlike
    // HitMatchedCell, a negative lock does not protect the symbol here: it falls through and is
    // cleared.
    if (cell.IsHeld() || !IsSymbol(cell.symbol)) {
        return;
    }
    if (cell.lock > 0) {
        --cell.lock;
        Fire(&MatchLogicEventSink::OnChainHit, *this, cell.GetPosition());
        return;
    }
    // A destroyed JokerM5 leaves the tile layer under it; every other symbol wears one layer.
    const bool wearsTile = cell.symbol != Symbol::JokerM5;
    ClearDestroyedSymbol(cell, nullptr, wearsTile);
}

void MatchLogic::ClearDestroyedSymbol(Cell& cell, const MatchRemoval* removal, bool wearTile) {
    // The symbol is read before the cell is emptied, so the event reports what was destroyed;
    // removal is null when the cause is not a match.
    const SymbolCode symbol = cell.symbol;
    cell.symbol = Symbol::Empty;
    cell.ClearFlag(CellFlag::Matched);
    Fire(&MatchLogicEventSink::OnSymbolDestroyed, *this, DestroyedSymbol{symbol, cell.x, cell.y, removal});
    // A cell with no tile layer left fires no OnTileHit.
    if (wearTile && cell.tile > 0) {
        --cell.tile;
        Fire(&MatchLogicEventSink::OnTileHit, *this, cell.GetPosition());
    }
}

bool MatchLogic::RemoveSymbolAt(const CellPosition& position) {
    Cell* cell = field_->FindCellIf(position, CellTestTile());
    if (cell == nullptr || cell->IsHeld() || cell->symbol == Symbol::Empty) {
        return false;
    }
    const SettleGuard guard(*this);
    // For a building stone, RemoveSymbolQuietly returns at once and CollectBuildingStone takes it;
    // for a symbol, the cell is emptied first and the collection finds nothing.
    RemoveSymbolQuietly(*cell);
    CollectBuildingStone(position);
    return true;
}

void MatchLogic::RemoveSymbolQuietly(Cell& cell) {
    if (cell.IsHeld() || !IsSymbol(cell.symbol)) {
        return;
    }
    // Every chain link is stripped, one OnChainHit per link: a lock of 3 fires three events. No
    // tile layer is worn.
    while (cell.lock > 0) {
        --cell.lock;
        Fire(&MatchLogicEventSink::OnChainHit, *this, cell.GetPosition());
    }
    cell.symbol = Symbol::Empty;
    cell.ClearFlag(CellFlag::Matched);
    Fire(&MatchLogicEventSink::OnSymbolRemoved, *this, cell.GetPosition());
}

void MatchLogic::CollectBuildingStone(const CellPosition& position) {
    Cell* cell = field_->GetCellAt(position);
    if (cell == nullptr || cell->symbol != Symbol::BuildingStone) {
        return;
    }
    cell->symbol = Symbol::Empty;
    cell->ClearFlag(CellFlag::Matched);
    Fire(&MatchLogicEventSink::OnBuildingStoneCollected, *this, position);
}

void MatchLogic::CollectStonesBesideMatches(const MatchList& matches) {
    const auto isStone = [&](const CellPosition& position) {
        const Cell* cell = field_->GetCellAt(position);
        return cell != nullptr && cell->symbol == Symbol::BuildingStone;
    };
    const auto isChained = [&](const CellPosition& position) {
        const Cell* cell = field_->GetCellAt(position);
        return cell != nullptr && cell->lock != 0;
    };
    CellPositionSet stones;
    for (const MatchLine& line : matches.GetLines()) {
        const CellPosition delta = line.to - line.from;
        // Unit step from the line's direction: a line from (2,5) to (4,5) has delta (2,0) and step
        // (1,0), so the stones examined are at (1,5) and (5,5).
        const CellPosition step{(delta.x > 0) - (delta.x < 0), (delta.y > 0) - (delta.y < 0)};
        const CellPosition before = line.from - step;
        const CellPosition after = line.to + step;
        // A stone counts only if the line's end cell beside it is not chained. A stone next to two
        // lines fires one event, since a second collection finds the cell empty.
        if (isStone(before) && !isChained(line.from)) {
            stones.insert(before);
        }
        if (isStone(after) && !isChained(line.to)) {
            stones.insert(after);
        }
    }
    for (const CellPosition& position : stones) {
        CollectBuildingStone(position);
    }
}

void MatchLogic::FireStartingJokers() {
    CellPositionSet& waiting = field_->GetStartingJokers();
    if (waiting.empty()) {
        return;
    }
    // Firing calls the sinks, which may change the set; walk a copy.
    const std::vector<CellPosition> positions(waiting.begin(), waiting.end());
    for (const CellPosition& position : positions) {
        Cell* cell = field_->GetCellAt(position);
        // A held joker stays queued for a later call; every other entry leaves the set, and only
        // jokers fire.
        if (cell != nullptr && IsJoker(cell->symbol) && cell->IsHeld()) {
            continue;
        }
        waiting.erase(position);
        if (cell != nullptr && IsJoker(cell->symbol)) {
            FireJoker(*cell);
        }
    }
}

void MatchLogic::FireJoker(Cell& cell) {
    // A held joker is queued for FireStartingJokers instead of firing now.
    if (cell.IsHeld()) {
        field_->GetStartingJokers().insert(cell.GetPosition());
        return;
    }
    if (!cell.IsReal() || cell.symbol == Symbol::Empty || cell.symbol == Symbol::Stone) {
        return;
    }
    const SettleGuard guard(*this);
    DestroySymbol(cell);
    CollectBuildingStone(cell.GetPosition());
}

void MatchLogic::FireSwappedJokers() {
    // While any cell still carries the matched mark, the jokers wait and the set is kept for a
    // later call.
    if (swappedJokers_.empty() || AnyCellMatched()) {
        return;
    }
    // Taken out first: a sink may swap another joker while these fire.
    const CellPositionSet jokers = std::move(swappedJokers_);
    // A moved-from set is only valid, not surely empty; clearing it makes it empty before the
    // sinks can add to it.
    swappedJokers_.clear();
    for (const CellPosition& position : jokers) {
        Cell* cell = field_->GetCellAt(position);
        if (cell == nullptr) {
            continue;
        }
        // The swap's hold goes back even when the joker is gone meanwhile
        // (a tool may have replaced the symbol), or the cell would stay held.
        if (cell->busy > 0) {
            --cell->busy;
        }
        if (IsJoker(cell->symbol)) {
            FireJoker(*cell);
        }
    }
}

bool MatchLogic::AnyCellMatched() const {
    for (int32_t y = 0; y < field_->GetHeight(); ++y) {
        for (int32_t x = 0; x < field_->GetWidth(); ++x) {
            const Cell* cell = field_->GetCell({x, y});
            if (cell != nullptr && cell->HasFlag(CellFlag::Matched)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace Ombrion
