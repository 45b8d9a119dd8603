#include "game/rules/MatchLogic.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/rules/CellTest.h"

namespace Ombrion {

namespace {

const CellPosition kAlongRow{1, 0};
const CellPosition kDownColumn{0, 1};

bool AreNeighbours(const CellPosition& a, const CellPosition& b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}

}  // namespace

MatchLogic::MatchLogic(const kol::RefCounterPtr<Field>& field, bool allowJokerM4, bool allowJokerM5,
                       const MatchLogicTuning& tuning, kol::RandomGenerator& random)
    : field_(field),
      allowJokerM4_(allowJokerM4),
      allowJokerM5_(allowJokerM5),
      jokerThreshold1_(tuning.jokerThreshold1),
      jokerThreshold2_(tuning.jokerThreshold2),
      random_(random) {}

bool MatchLogic::TrySwap(const CellPosition& from, const CellPosition& to) {
    Cell* a = field_->FindCellIf(from, CellTestTile());
    Cell* b = field_->FindCellIf(to, CellTestTile());
    if (!AreNeighbours(from, to) || a == nullptr || b == nullptr) {
        return false;
    }
    if (!IsSwapAllowed(*a, *b)) {
        Fire(&MatchLogicEventSink::OnSwapRefused, *this, CellPositionPair{from, to});
        return true;
    }

    const bool involvesJoker = IsJoker(a->symbol) || IsJoker(b->symbol);
    const SettleGuard guard(*this);
    std::swap(a->symbol, b->symbol);
    b->ClearFlag(CellFlag::Matched);

    MatchList matches(*field_);
    FindMatchesAt(from, matches);
    FindMatchesAt(to, matches);
    if (!involvesJoker) {
        QueueJokerForSwap(matches, from, to);
    }
    if (matches.IsEmpty() && !involvesJoker) {
        RejectSwap(*a, *b);
        return true;
    }
    CompleteSwap(*a, *b, matches, involvesJoker);
    return true;
}

bool MatchLogic::IsMovableAt(const CellPosition& position) const {
    return field_->FindCellIf(position, CellTestMovable()) != nullptr;
}

bool MatchLogic::FindJokerForSwap(const MatchList& matches, const CellPosition& from, const CellPosition& to,
                                  SymbolCode& symbol, CellPosition& position) {
    CellPositionSet cells;
    // A swapped cell met on two lines is a candidate twice.
    std::vector<CellPosition> candidates;
    for (const MatchLine& line : matches.GetLines()) {
        ForEachLineCell(line, [&](const CellPosition& cell) {
            cells.insert(cell);
            if ((cell == from || cell == to) && field_->FindCellIf(cell, CellTestJokerPlace()) != nullptr) {
                candidates.push_back(cell);
            }
        });
    }
    const int32_t count = static_cast<int32_t>(cells.size());
    if (count < std::min(jokerThreshold1_, jokerThreshold2_) || candidates.empty()) {
        return false;
    }
    symbol = count >= jokerThreshold2_ ? Symbol::JokerM5 : Symbol::JokerM4;
    position = candidates[static_cast<size_t>(random_.Next()) % candidates.size()];
    return true;
}

int32_t MatchLogic::CountRun(const CellPosition& direction, SymbolCode symbol, bool& nearUnsettled,
                             const CellPosition& start) const {
    if (!IsSymbol(symbol) || IsJoker(symbol)) {
        return 0;
    }
    nearUnsettled = false;
    int32_t count = 0;
    for (CellPosition position = start + direction;; position = position + direction) {
        const Cell* cell = field_->GetCellAt(position);
        if (cell == nullptr || !cell->IsReal() || cell->IsHeld() || cell->symbol != symbol) {
            return count;
        }
        ++count;
        if (IsNearUnsettled(position)) {
            nearUnsettled = true;
        }
    }
}

int32_t MatchLogic::FindLineThrough(const CellPosition& position, const CellPosition& direction,
                                    MatchList& matches) const {
    const Cell* cell = field_->FindCellIf(position, CellTestMovable());
    if (cell == nullptr) {
        return 1;
    }
    // Both runs share the flag and each clears it first, so it ends up telling
    // about the cells counted forward only.
    bool nearUnsettled = false;
    const int32_t back = CountRun(-direction, cell->symbol, nearUnsettled, position);
    const int32_t forward = CountRun(direction, cell->symbol, nearUnsettled, position);
    if (back + forward + 1 < 3) {
        return 1;
    }
    matches.AddLine(position - back * direction, position + forward * direction, nearUnsettled);
    return forward + 1;
}

void MatchLogic::FindMatchesAt(const CellPosition& position, MatchList& matches) const {
    FindLineThrough(position, kAlongRow, matches);
    FindLineThrough(position, kDownColumn, matches);
}

void MatchLogic::FindSettledMatches(MatchList& matches) {
    CollectUnsettledCells();
    const int32_t width = field_->GetWidth();
    const int32_t height = field_->GetHeight();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width;) {
            x += FindLineThrough({x, y}, kAlongRow, matches);
        }
    }
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height;) {
            y += FindLineThrough({x, y}, kDownColumn, matches);
        }
    }
    matches.DropHeldBackLines();
    unsettledCells_.clear();
}

kol::RefCounterPtr<Cell> MatchLogic::HoldCell(const CellPosition& position) {
    Cell* cell = field_->GetCellAt(position);
    if (cell == nullptr) {
        return nullptr;
    }
    ++cell->busy;
    ++heldCells_;
    return cell;
}

void MatchLogic::ReleaseCell(Cell* cell) {
    needSettle_ = true;
    if (cell == nullptr) {
        return;
    }
    --cell->busy;
    --heldCells_;
    if (cell->symbol != Symbol::Empty) {
        return;
    }
    // A joker earned by a swap waits for its cell to be emptied and released;
    // other holds still on the cell do not delay it.
    if (cell->HasFlag(CellFlag::PendingJokerM4)) {
        cell->symbol = Symbol::JokerM4;
        cell->ClearFlag(CellFlag::PendingJokerM4);
    } else if (cell->HasFlag(CellFlag::PendingJokerM5)) {
        cell->symbol = Symbol::JokerM5;
        cell->ClearFlag(CellFlag::PendingJokerM5);
    } else {
        return;
    }
    cell->ClearFlag(CellFlag::Matched);
    Fire(&MatchLogicEventSink::OnSymbolAppeared, *this, cell->GetPosition());
}

void MatchLogic::HoldAllCells() {
    for (int32_t y = 0; y < field_->GetHeight(); ++y) {
        for (int32_t x = 0; x < field_->GetWidth(); ++x) {
            if (Cell* cell = field_->GetCell({x, y})) {
                ++cell->busy;
                ++heldCells_;
            }
        }
    }
}

void MatchLogic::ReleaseAllCells() {
    for (int32_t y = 0; y < field_->GetHeight(); ++y) {
        for (int32_t x = 0; x < field_->GetWidth(); ++x) {
            if (Cell* cell = field_->GetCell({x, y})) {
                --cell->busy;
                --heldCells_;
            }
        }
    }
    needSettle_ = true;
}

bool MatchLogic::IsSwapAllowed(const Cell& a, const Cell& b) const {
    if (!IsMovableAt(a.GetPosition())) {
        return false;
    }
    if (IsMovableAt(b.GetPosition())) {
        return true;
    }
    // On a minigame board a symbol may also move sideways into an empty cell.
    return field_->IsMinigame() && b.symbol == Symbol::Empty && !b.IsHeld() && a.y == b.y;
}

bool MatchLogic::IsJokerAllowed(SymbolCode joker) const {
    return joker == Symbol::JokerM4 ? allowJokerM4_ : allowJokerM5_;
}

void MatchLogic::QueueJokerForSwap(const MatchList& matches, const CellPosition& from,
                                   const CellPosition& to) {
    SymbolCode joker = Symbol::Empty;
    CellPosition position;
    // A joker that is not allowed leaves the pending one alone: writing it over
    // a pending allowed joker would place the forbidden kind.
    if (FindJokerForSwap(matches, from, to, joker, position) && IsJokerAllowed(joker)) {
        pendingJoker_ = PendingJoker{true, joker, position};
    }
}

void MatchLogic::RejectSwap(Cell& a, Cell& b) {
    std::swap(a.symbol, b.symbol);
    b.ClearFlag(CellFlag::Matched);
    Fire(&MatchLogicEventSink::OnSwapRejected, *this, CellPositionPair{a.GetPosition(), b.GetPosition()});
}

void MatchLogic::CompleteSwap(Cell& a, Cell& b, const MatchList& matches, bool involvesJoker) {
    if (involvesJoker) {
        // Held until they fire; these holds are not animations and are not counted.
        for (Cell* cell : {&a, &b}) {
            if (IsJoker(cell->symbol)) {
                swappedJokers_.insert(cell->GetPosition());
                ++cell->busy;
            }
        }
    }
    needSettle_ = true;
    ReportStoneAtBottom(a);
    ReportStoneAtBottom(b);
    for (const CellPosition& position : matches.CollectCells()) {
        Cell* cell = field_->GetCellAt(position);
        if (cell != nullptr && cell->lock == 0) {
            cell->SetFlag(CellFlag::Matched);
        }
    }
    Fire(&MatchLogicEventSink::OnSwapDone, *this, SwapResult{a.GetPosition(), b.GetPosition(), &matches});
}

void MatchLogic::ReportStoneAtBottom(const Cell& cell) {
    if (cell.symbol == Symbol::Stone && !HasRealCellBelow(cell.GetPosition())) {
        Fire(&MatchLogicEventSink::OnStoneReachedBottom, *this, cell.GetPosition());
    }
}

bool MatchLogic::HasRealCellBelow(const CellPosition& position) const {
    return field_->FindCellIf(position + kDownColumn, CellTestTile()) != nullptr;
}

void MatchLogic::CollectUnsettledCells() {
    for (int32_t y = 0; y < field_->GetHeight(); ++y) {
        for (int32_t x = 0; x < field_->GetWidth(); ++x) {
            const Cell* cell = field_->GetCell({x, y});
            if (cell != nullptr && cell->IsReal() && IsUnsettled(*cell)) {
                unsettledCells_.insert(cell->GetPosition());
            }
        }
    }
}

bool MatchLogic::IsUnsettled(const Cell& cell) const {
    // A swapped joker is held until it fires, but nothing moves there.
    if (cell.IsHeld() && !(IsJoker(cell.symbol) && swappedJokers_.contains(cell.GetPosition()))) {
        return true;
    }
    // On a cascade board a symbol is on its way into an empty cell that a generator or a fall can reach.
    return !field_->IsMinigame() && cell.symbol == Symbol::Empty &&
           (cell.generator || cell.HasFlag(CellFlag::Reachable));
}

bool MatchLogic::IsNearUnsettled(const CellPosition& position) const {
    if (unsettledCells_.empty()) {
        return false;
    }
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if (unsettledCells_.contains(position + CellPosition{dx, dy})) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace Ombrion
