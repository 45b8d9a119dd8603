#include "game/rules/MatchLogic.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/core/base/Log.h"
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
                       kol::RandomGenerator& random)
    : MatchLogic(field, allowJokerM4, allowJokerM5, ReadMatchLogicTuning(), random) {}

MatchLogic::MatchLogic(const kol::RefCounterPtr<Field>& field, bool allowJokerM4, bool allowJokerM5,
                       const MatchLogicTuning& tuning, kol::RandomGenerator& random)
    : field_(field),
      allowJokerM4_(allowJokerM4),
      allowJokerM5_(allowJokerM5),
      jokerThreshold1_(tuning.jokerThreshold1),
      jokerThreshold2_(tuning.jokerThreshold2),
      currentDelay_(field->ComputeGenerationDelay()),
      random_(random) {
    if (!field_->IsMinigame()) {
        PrepareCascadeBoard();
    } else if (!field_->IsPopulated()) {
        PrepareMinigameBoard();
    }
    field_->SetPopulated(true);
}

void MatchLogic::Settle() {
    if (busyCount_ > 0) {
        return;
    }
    const SettleGuard guard(*this);
    FireStartingJokers();
    SettleLoop([this] { return FallStep(); });
    if (heldCells_ == 0) {
        comboCount_ = 0;
    }
}

void MatchLogic::Update(float dt, bool pauseGeneration) {
    generateTimer_ -= dt;
    if (busyCount_ > 0) {
        return;
    }
    const SettleGuard guard(*this);
    FireStartingJokers();
    if (!pauseGeneration) {
        GenerateTimed(dt);
    }
    SettleLoop([this] { return SlideStep(); });
    if (heldCells_ == 0) {
        comboCount_ = 0;
    }
}

bool MatchLogic::SearchPass(bool initial) {
    MatchList matches(*field_);
    FindSettledMatches(matches);
    if (!initial) {
        CollectStonesBesideMatches(matches);
    }
    RemoveMatches(matches, initial);
    return !matches.IsEmpty() || CheckDeadBoard(initial);
}

// The cells keep what they hold: lines already there go and the holes that
// can be filled are filled. Reachable from generators only: a symbol resting
// on the board is no source for the starting fill.
void MatchLogic::PrepareCascadeBoard() {
    MarkReachable(false);
    BuildStartingBoard([this] { return PopulateStep(); });
}

void MatchLogic::PrepareMinigameBoard() {
    BuildStartingBoard([this] { return PopulateMinigameBoard(); });
}

template <typename Fill>
void MatchLogic::BuildStartingBoard(Fill fill) {
    for (int32_t tries = 0; tries < kMaxStartingBoardTries; ++tries) {
        if (!SearchPass(true) && !fill()) {
            return;
        }
    }
    // With a single symbol every fill makes lines, and on a board where no
    // move can exist every fill is broken again: such a board never rests.
    kol::GetDebugLog(kol::LogSeverityError)
        << "MatchLogic: the starting board was still changing after " << kMaxStartingBoardTries
        << " tries; the level has too few symbols or no possible move";
}

// Each iteration lets the board fall (or slide) to rest and removes what
// matches then. A board that is struck again and again (a dead board whose
// cells are not held) continues at the next call instead of looping here.
template <typename Step>
void MatchLogic::SettleLoop(Step step) {
    for (int32_t iteration = 0; needSettle_ && iteration < kMaxSettleIterations; ++iteration) {
        needSettle_ = false;
        MarkReachable(true);
        while (step()) {
            needSettle_ = true;
        }
        if (SearchPass(false)) {
            needSettle_ = true;
        } else {
            FireSwappedJokers();
        }
    }
}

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
    return MovableCellAt(position) != nullptr;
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
    position = candidates[RandomIndex(candidates.size())];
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
        if (anyUnsettled_ && IsNearUnsettled(position)) {
            nearUnsettled = true;
        }
    }
}

int32_t MatchLogic::FindLineThrough(const CellPosition& position, const CellPosition& direction,
                                    MatchList& matches) const {
    const Cell* cell = MovableCellAt(position);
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
    for (int32_t y = 0; y < field_->GetHeight(); ++y) {
        FindLinesAlong({0, y}, kAlongRow, field_->GetWidth(), matches);
    }
    for (int32_t x = 0; x < field_->GetWidth(); ++x) {
        FindLinesAlong({x, 0}, kDownColumn, field_->GetHeight(), matches);
    }
    matches.DropHeldBackLines();
    anyUnsettled_ = false;
}

// Finds what a scan of FindLineThrough from the row's (or column's) first
// cell finds, reading every cell once: a scan meets each maximal run of cells
// holding one symbol (real, not held) first at its first movable cell, whose
// line reaches back and forward to the ends of the run, and then goes on after
// the run's end. Only the cells after that first movable cell tell whether the
// line lies near a cell that is not at rest.
void MatchLogic::FindLinesAlong(const CellPosition& start, const CellPosition& direction, int32_t length,
                                MatchList& matches) const {
    const auto runSymbolAt = [&](int32_t index) {
        const Cell* cell = field_->GetCell(start + index * direction);
        return cell != nullptr && cell->IsReal() && !cell->IsHeld() ? cell->symbol : Symbol::Empty;
    };
    int32_t first = 0;
    while (first < length) {
        const SymbolCode symbol = runSymbolAt(first);
        if (!IsSymbol(symbol) || IsJoker(symbol)) {
            ++first;
            continue;
        }
        int32_t firstMovable = -1;
        int32_t last = first;
        for (int32_t index = first;; ++index) {
            if (firstMovable < 0 && field_->GetCell(start + index * direction)->lock == 0) {
                firstMovable = index;
            }
            last = index;
            if (index + 1 >= length || runSymbolAt(index + 1) != symbol) {
                break;
            }
        }
        if (firstMovable >= 0 && last - first + 1 >= 3) {
            bool nearUnsettled = false;
            for (int32_t index = firstMovable + 1; index <= last && !nearUnsettled; ++index) {
                nearUnsettled = IsNearUnsettled(start + index * direction);
            }
            matches.AddLine(start + first * direction, start + last * direction, nearUnsettled);
        }
        first = last + 1;
    }
}

kol::RefCounterPtr<Cell> MatchLogic::HoldCell(const CellPosition& position) {
    Cell* cell = field_->GetCellAt(position);
    if (cell == nullptr) {
        return nullptr;
    }
    ++cell->busy;
    ++heldCells_;
    return kol::RefCounterPtr<Cell>(cell);
}

void MatchLogic::ReleaseCell(Cell* cell) {
    needSettle_ = true;
    if (cell == nullptr) {
        return;
    }
    // A release without a hold must not leave the cell or the count below 0.
    if (cell->busy > 0) {
        --cell->busy;
        heldCells_ = std::max(heldCells_ - 1, 0);
    }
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
            Cell* cell = field_->GetCell({x, y});
            if (cell != nullptr && cell->busy > 0) {
                --cell->busy;
                heldCells_ = std::max(heldCells_ - 1, 0);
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
    unsettledSlots_.assign(field_->GetSlotCount(), 0);
    anyUnsettled_ = false;
    for (int32_t y = 0; y < field_->GetHeight(); ++y) {
        for (int32_t x = 0; x < field_->GetWidth(); ++x) {
            const Cell* cell = field_->GetCell({x, y});
            if (cell != nullptr && cell->IsReal() && IsUnsettled(*cell)) {
                unsettledSlots_[field_->SlotOf({x, y})] = 1;
                anyUnsettled_ = true;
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
    if (!anyUnsettled_) {
        return false;
    }
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            const CellPosition near = position + CellPosition{dx, dy};
            if (field_->Contains(near) && unsettledSlots_[field_->SlotOf(near)] != 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace Ombrion
