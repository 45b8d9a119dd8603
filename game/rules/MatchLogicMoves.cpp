// Trial swaps: hints, and finding and breaking a dead board.
#include "game/rules/MatchLogic.h"

#include "engine/core/base/Log.h"

namespace Ombrion {

namespace {

const CellPosition kRight{1, 0};
const CellPosition kDown{0, 1};

}  // namespace

int32_t MatchLogic::WouldMatchAfterSwap(const CellPosition& a, const CellPosition& b, MatchList& matches) {
    Cell* first = field_->GetCellAt(a);
    Cell* second = field_->GetCellAt(b);
    if (first == nullptr || second == nullptr) {
        return 0;
    }
    std::swap(first->symbol, second->symbol);
    second->ClearFlag(CellFlag::Matched);
    FindMatchesAt(a, matches);
    FindMatchesAt(b, matches);
    std::swap(first->symbol, second->symbol);
    second->ClearFlag(CellFlag::Matched);
    return matches.CountCells();
}

int32_t MatchLogic::ScoreMatch(const MatchList& matches) const {
    int32_t score = 0;
    bool anyCell = false;
    matches.ForEachCell([&](const CellPosition& position) {
        anyCell = true;
        if (const Cell* cell = field_->GetCellAt(position)) {
            score += cell->HintWeight();
        }
    });
    return anyCell ? score + 1 : 0;
}

// Every swap is tried on the trial board; it finds the same lines as
// WouldMatchAfterSwap and weighs them as ScoreMatch does.
bool MatchLogic::FindPossibleMove(CellPosition& from, CellPosition& to) {
    trialBoard_.Load(*field_);
    int32_t best = 0;
    CellPosition bestFrom;
    CellPosition bestTo;
    const bool clearMatched = trialBoard_.HasMatchedCells();
    trialBoard_.ForEachSwap(
        [&](const CellPosition& a, const CellPosition& b, const TrialBoard::Trial& trial) {
            if (clearMatched) {
                field_->GetCell(b)->ClearFlag(CellFlag::Matched);
            }
            const int32_t score = trial.cells > 0 ? 1 + trial.weight : 0;
            if (score != 0 && score >= best) {
                best = score;
                bestFrom = a;
                bestTo = b;
            }
        });
    if (best < 1) {
        return false;
    }
    from = bestFrom;
    to = bestTo;
    return true;
}

TrialBoard::Trial MatchLogic::TrySwapOnTrialBoard(const CellPosition& a, const CellPosition& b) {
    if (trialBoard_.HasMatchedCells()) {
        field_->GetCell(b)->ClearFlag(CellFlag::Matched);
    }
    return trialBoard_.Try(a, b);
}

bool MatchLogic::CheckDeadBoard(bool initial) {
    if (heldCells_ != 0 || field_->IsMinigame()) {
        return false;
    }
    trialBoard_.Load(*field_);
    const bool moveFound = AnyRegionHasMove();
    ClearRegionMarks();
    if (moveFound) {
        deadBoardStrikes_ = 0;
        return false;
    }
    if (deadBoardStrikes_ >= kMaxDeadBoardStrikes || !BreakDeadBoard(initial)) {
        return false;
    }
    if (++deadBoardStrikes_ == kMaxDeadBoardStrikes) {
        kol::GetDebugLog(kol::LogSeverityError)
            << "MatchLogic: the board still has no move after " << kMaxDeadBoardStrikes
            << " strikes in a row; it is left as it is, since no move can ever exist on it";
    }
    return true;
}

// One sweep over the board: a cell that an earlier flood marked is skipped, so
// a board of many small regions costs no more than one of a single region.
bool MatchLogic::AnyRegionHasMove() {
    int32_t id = 1;
    for (int32_t y = field_->GetHeight() - 1; y >= 0; --y) {
        for (int32_t x = 0; x < field_->GetWidth(); ++x) {
            const Cell* cell = field_->GetCell({x, y});
            if (cell != nullptr && cell->IsReal() && cell->regionMark == 0 && FloodRegion({x, y}, id++)) {
                return true;
            }
        }
    }
    return false;
}

// Depth first over the region, left, right, lower and upper neighbour in
// turn; kept on a stack of its own, since a large board would nest too deep
// for the call stack.
bool MatchLogic::FloodRegion(const CellPosition& position, int32_t id) {
    bool moveFound = false;
    floodStack_.clear();
    floodStack_.push_back(position);
    // Once a move is found the board lives, and the rest of the region need not be marked.
    while (!floodStack_.empty() && !moveFound) {
        const CellPosition current = floodStack_.back();
        floodStack_.pop_back();
        Cell* cell = field_->GetCellAt(current);
        if (cell == nullptr || !cell->IsReal() || cell->regionMark != 0) {
            continue;
        }
        cell->regionMark = id;
        moveFound = HasMoveFrom(*cell);
        // Pushed in reverse, so that the left neighbour is flooded first.
        floodStack_.push_back(current - kDown);
        floodStack_.push_back(current + kDown);
        floodStack_.push_back(current + kRight);
        floodStack_.push_back(current - kRight);
    }
    return moveFound;
}

// The cell's swap with its right neighbour, failing that with the one below.
bool MatchLogic::HasMoveFrom(const Cell& cell) {
    const CellPosition position = cell.GetPosition();
    if (!trialBoard_.IsMovable(position)) {
        return false;
    }
    for (const CellPosition& step : {kRight, kDown}) {
        const CellPosition neighbour = position + step;
        if (trialBoard_.IsMovable(neighbour) && TrySwapOnTrialBoard(position, neighbour).cells > 0) {
            return true;
        }
    }
    return false;
}

bool MatchLogic::BreakDeadBoard(bool initial) {
    candidates_.clear();
    for (int32_t y = 0; y < field_->GetHeight(); ++y) {
        for (int32_t x = 0; x < field_->GetWidth(); ++x) {
            Cell* cell = MovableCellAt({x, y});
            // The stone must be brought down by the player, never struck away.
            if (cell != nullptr && cell->symbol != Symbol::Stone) {
                candidates_.push_back(cell);
            }
        }
    }
    if (candidates_.empty()) {
        return false;
    }
    Cell& cell = *candidates_[RandomIndex(candidates_.size())];
    if (initial) {
        // The starting board is still being built: the level's tiles stay.
        cell.symbol = Symbol::Empty;
        cell.ClearFlag(CellFlag::Matched);
        return true;
    }
    HitMatchedCell(cell, nullptr);
    return true;
}

void MatchLogic::ClearRegionMarks() {
    for (int32_t y = 0; y < field_->GetHeight(); ++y) {
        for (int32_t x = 0; x < field_->GetWidth(); ++x) {
            if (Cell* cell = field_->GetCell({x, y})) {
                cell->regionMark = 0;
            }
        }
    }
}

}  // namespace Ombrion
