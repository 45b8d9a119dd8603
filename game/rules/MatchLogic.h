#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/RefCounter.h"
#include "game/rules/Cell.h"
#include "game/rules/CellPosition.h"
#include "game/rules/Field.h"
#include "game/rules/MatchList.h"
#include "game/rules/MatchLogicEventSink.h"
#include "game/rules/MatchLogicTuning.h"
#include "game/rules/SymbolCode.h"
#include "game/rules/TrialBoard.h"

namespace Ombrion {

// A joker that a swap has earned and that is still to be placed.
struct PendingJoker {
    bool pending = false;
    // JokerM4 or JokerM5.
    SymbolCode symbol = Symbol::Empty;
    CellPosition position;
};

// The play rules of one field. Every change is made at once in the cells and
// reported as an event; the board view holds the cells it animates so that
// the rules leave them alone. Random choices come from the given generator,
// so that a seed, a board and a list of moves replay the same events.
//
// Two rule sets, chosen by the field's minigame flag: a cascade board is
// driven by Settle (falling, instant refill, jokers, dead-board breaking), a
// minigame board by Update (sliding one cell per step, timed generation).
class MatchLogic : public kol::RefCounter, public kol::EventSourceT<MatchLogicEventSink> {
public:
    // Raises the settle guard for its lifetime: while any guard is up the
    // driving loops leave the board alone. Raised by the rules around their own
    // changes and by the board view around a tool strike or a joker run.
    class SettleGuard {
    public:
        explicit SettleGuard(MatchLogic& logic) : logic_(logic) { ++logic_.busyCount_; }
        ~SettleGuard() { --logic_.busyCount_; }
        SettleGuard(const SettleGuard&) = delete;
        SettleGuard& operator=(const SettleGuard&) = delete;

    private:
        MatchLogic& logic_;
    };

    // Tries of building the starting board before it is given up as a board
    // that never comes to rest (one symbol, or no move possible at all).
    static constexpr int32_t kMaxStartingBoardTries = 1000;
    // Settling iterations of one Settle or Update call; a board that is still
    // moving after them goes on at the next call.
    static constexpr int32_t kMaxSettleIterations = 1000;
    // Strikes of a dead board in a row (starting board included) before it is
    // given up as a board where no move can ever exist.
    static constexpr int32_t kMaxDeadBoardStrikes = 100;

    // Prepares the starting board silently (no sink can listen yet): lines
    // already on it are cleared and the empty cells that can be reached are
    // filled until no line is left and a move exists; a minigame board that is
    // not populated gets its lowest third filled. Marks the field populated.
    // The joker thresholds come from the settings (ReadMatchLogicTuning).
    MatchLogic(const kol::RefCounterPtr<Field>& field, bool allowJokerM4, bool allowJokerM5,
               kol::RandomGenerator& random = kol::GetRandomGenerator());
    // The same with the caller's own joker thresholds.
    MatchLogic(const kol::RefCounterPtr<Field>& field, bool allowJokerM4, bool allowJokerM5,
               const MatchLogicTuning& tuning, kol::RandomGenerator& random = kol::GetRandomGenerator());

    // The cascade board's settling, called every frame: fires the jokers that
    // are due, then lets symbols fall, refills and removes matches until the
    // board rests. Does nothing while the settle guard is up.
    void Settle();
    // The minigame board's form of Settle: lowers the generation timer by dt
    // always; unless the guard is up, lets generators drop a symbol by the
    // timer (not while paused) and settles with sliding in place of falling.
    void Update(float dt, bool pauseGeneration);

    // The player's move. False, with nothing changed and no event, unless the
    // positions are neighbours in a row or a column and both hold real cells.
    // Otherwise true, after OnSwapRefused, OnSwapRejected or OnSwapDone.
    bool TrySwap(const CellPosition& from, const CellPosition& to);
    bool IsMovableAt(const CellPosition& position) const;
    // The joker a swap's matches earn and where it will appear: a cell of the
    // swap on one of the lines, chosen at random when both qualify. Leaves the
    // outputs alone when the matches earn none.
    bool FindJokerForSwap(const MatchList& matches, const CellPosition& from, const CellPosition& to,
                          SymbolCode& symbol, CellPosition& position);

    // The number of consecutive cells after start, in the direction, that hold
    // the symbol and are not held. Sets nearUnsettled when one of them lies
    // next to a cell that is not at rest; jokers and non-symbols count 0 and
    // leave the flag alone.
    int32_t CountRun(const CellPosition& direction, SymbolCode symbol, bool& nearUnsettled,
                     const CellPosition& start) const;
    // Records the line of three or more through a movable cell in one
    // direction; returns how far a scan may skip (the line's forward length
    // plus one, else 1).
    int32_t FindLineThrough(const CellPosition& position, const CellPosition& direction,
                            MatchList& matches) const;
    // The lines through a cell along its row, then along its column.
    void FindMatchesAt(const CellPosition& position, MatchList& matches) const;
    // Every line on the board, rows first, then columns, without the lines
    // held back because they lie next to cells that are not at rest.
    void FindSettledMatches(MatchList& matches);
    // One pass over the board: finds the settled lines, collects the building
    // stones beside them and removes them; silent while the starting board is
    // built (initial). True when it removed a line or broke a dead board.
    bool SearchPass(bool initial);

    // Removes the cells of a pass's lines: one OnMatchesRemoved, then a hit on
    // every cell; the joker a swap earned waits in its cell for the release.
    // Initial: the symbols are cleared silently and nothing else changes.
    void RemoveMatches(const MatchList& matches, bool initial);
    // One cell of a removal (none when a dead board is broken): a chain takes
    // the hit and keeps the symbol; otherwise the symbol goes and a tile layer with it.
    void HitMatchedCell(Cell& cell, const MatchRemoval* removal);
    // A strike by a joker or a tool. Held cells, empty cells and building
    // stones are left alone; a chain takes the hit; destroying joker 402
    // wears no tile. Callers raise the settle guard around it.
    void DestroySymbol(Cell& cell);
    // Empties the cell, reports the destroyed symbol and, when asked, wears its tile.
    void ClearDestroyedSymbol(Cell& cell, const MatchRemoval* removal, bool wearTile);
    // Takes a symbol out without destroying it (chains go one by one, tiles
    // stay), then collects a building stone there. False for a held, empty or
    // missing cell.
    bool RemoveSymbolAt(const CellPosition& position);
    void RemoveSymbolQuietly(Cell& cell);
    void CollectBuildingStone(const CellPosition& position);
    // Building stones right before or after a line, in its own direction,
    // unless the line's end beside them is chained.
    void CollectStonesBesideMatches(const MatchList& matches);
    // Fires the waiting jokers whose cells are free; held ones wait on.
    void FireStartingJokers();
    // Fires a joker by destroying it (the board view starts its run); a held
    // joker goes to the waiting jokers instead.
    void FireJoker(Cell& cell);
    // Fires the jokers moved by swaps once no matched cell is left, giving
    // back the hold every swap put on its joker's cell.
    void FireSwappedJokers();

    // Marks the cells that a symbol can still reach from a generator (and,
    // with symbols, from any cell holding a symbol), spreading downward and
    // diagonally downward; building stones and chains stop it.
    void MarkReachable(bool withSymbols);
    // One step of falling and refilling on a cascade board; true when
    // something moved or appeared.
    bool FallStep();
    // One step of filling the starting cascade board: reachable or chained
    // empty cells get symbols, unreachable cells lose theirs (building stones
    // stay). True when a cell was written.
    bool PopulateStep();

    // The cells on the lines that swapping a and b would make, counted once;
    // the board is left as it was (but for b's matched mark, which a swap
    // clears too). 0 when either cell is missing.
    int32_t WouldMatchAfterSwap(const CellPosition& a, const CellPosition& b, MatchList& matches);
    // A move's worth as a hint: 0 without cells, else 1 plus 10 per chain and
    // 2 per tile layer on its cells.
    int32_t ScoreMatch(const MatchList& matches) const;
    // The best move (ties go to the later one in row order; a cell's move
    // down after its move right). False, outputs untouched, when there is none.
    bool FindPossibleMove(CellPosition& from, CellPosition& to);
    // At the end of a pass without lines on a cascade board with no held
    // cell: when no region of connected cells has a move, breaks the board
    // (silently while the starting board is built). True when it broke it.
    // A board still without a move after kMaxDeadBoardStrikes strikes in a
    // row can never have one: it is left as it is, with a logged error.
    bool CheckDeadBoard(bool initial);
    // Strikes one random movable symbol (never the stone 403, which the player
    // must bring down); initial clears it without events or wearing a tile.
    // False when no symbol can be struck.
    bool BreakDeadBoard(bool initial);

    // Fills the empty real cells of the lowest third of a minigame board.
    bool PopulateMinigameBoard();
    // One step of a minigame board: every free symbol moves one cell down,
    // or slides diagonally down when nothing rests on it; true when one moved.
    bool SlideStep();
    // Lets one empty generator of a minigame board drop a symbol when the
    // timer says so; at most one symbol per call.
    void GenerateTimed(float dt);

    // Holds a cell (border cells too) for an animation; null outside the grid or on a hole.
    kol::RefCounterPtr<Cell> HoldCell(const CellPosition& position);
    // Takes one hold back, places a joker waiting for the empty cell and asks
    // for settling; with no cell it only asks for settling. A cell that is not
    // held keeps its count.
    void ReleaseCell(Cell* cell);
    void HoldAllCells();
    // Takes back one hold from every held cell; places no joker.
    void ReleaseAllCells();

    Field& GetField() const { return *field_; }
    bool IsStonePending() const { return stonePending_; }
    // Asks for the stone 403: the next generator that can drop it does.
    void SetStonePending(bool pending) { stonePending_ = pending; }
    // The stone is asked for, but no generator of the board can ever drop
    // it: the board rests without it, and the level can never be solved.
    bool IsStoneBlocked() const { return stonePending_ && !field_->CanDropStone(); }
    // The board may have changed and must be settled.
    bool NeedsSettle() const { return needSettle_; }
    // Holds on cells by animations (the holds a swap puts on its jokers are not counted).
    int32_t GetHeldCellCount() const { return heldCells_; }
    // Removals since the board last came to rest.
    int32_t GetComboCount() const { return comboCount_; }
    // Seconds until the next timed generation; below 0 when overdue.
    float GetGenerateTimer() const { return generateTimer_; }
    float GetCurrentDelay() const { return currentDelay_; }
    const PendingJoker& GetPendingJoker() const { return pendingJoker_; }
    // Jokers moved by a swap, held until they fire.
    const CellPositionSet& GetSwappedJokers() const { return swappedJokers_; }

private:
    void PrepareCascadeBoard();
    void PrepareMinigameBoard();
    template <typename Fill>
    void BuildStartingBoard(Fill fill);
    template <typename Step>
    void SettleLoop(Step step);

    bool IsSwapAllowed(const Cell& a, const Cell& b) const;
    bool IsJokerAllowed(SymbolCode joker) const;
    void QueueJokerForSwap(const MatchList& matches, const CellPosition& from, const CellPosition& to);
    void RejectSwap(Cell& a, Cell& b);
    void CompleteSwap(Cell& a, Cell& b, const MatchList& matches, bool involvesJoker);
    void ReportStoneAtBottom(const Cell& cell);
    bool HasRealCellBelow(const CellPosition& position) const;

    void FindLinesAlong(const CellPosition& start, const CellPosition& direction, int32_t length,
                        MatchList& matches) const;
    void CollectUnsettledCells();
    bool IsUnsettled(const Cell& cell) const;
    bool IsNearUnsettled(const CellPosition& position) const;

    Cell* MovableCellAt(const CellPosition& position) const {
        Cell* cell = field_->GetCellAt(position);
        return cell != nullptr && cell->IsMovable() ? cell : nullptr;
    }
    Cell* FreeEmptyCellAt(const CellPosition& position) const {
        Cell* cell = field_->GetCellAt(position);
        return cell != nullptr && cell->IsFreeAndEmpty() ? cell : nullptr;
    }
    bool HoldsSymbolAt(const CellPosition& position) const {
        const Cell* cell = field_->GetCellAt(position);
        return cell != nullptr && IsSymbol(cell->symbol);
    }

    bool AnyCellMatched() const;
    bool FindFallSource(const CellPosition& target, Cell*& source);
    Cell* FindDiagonalSource(const CellPosition& target, int32_t side) const;
    bool RefillGenerator(Cell& generator, bool blocked);
    bool StrikeColumnTopForStone();
    bool PutRandomSymbol(Cell& cell);
    void MoveSymbol(Cell& source, Cell& target);
    bool TrySlide(Cell& cell);
    // The two steps of CheckDeadBoard, which loads the trial board they read.
    // Floods the regions one after the other (from the bottom row up), each
    // with an id of its own, until one has a move; true when one has.
    bool AnyRegionHasMove();
    // Marks the connected real cells from the position with the id and tries
    // the moves of its movable cells; true when one of them makes a line.
    bool FloodRegion(const CellPosition& position, int32_t id);
    bool HasMoveFrom(const Cell& cell);
    // A trial swap on the trial board; clears b's matched mark as WouldMatchAfterSwap does.
    TrialBoard::Trial TrySwapOnTrialBoard(const CellPosition& a, const CellPosition& b);
    void ClearRegionMarks();

    size_t RandomIndex(size_t count);

    kol::RefCounterPtr<Field> field_;
    bool allowJokerM4_;
    bool allowJokerM5_;
    int32_t jokerThreshold1_;
    int32_t jokerThreshold2_;
    bool needSettle_ = true;
    int32_t heldCells_ = 0;
    // The settle guard: while above 0 the driving loops do nothing.
    int32_t busyCount_ = 0;
    // Scratch of one search pass: per grid slot, whether the cell is not at
    // rest, and whether any is.
    std::vector<uint8_t> unsettledSlots_;
    bool anyUnsettled_ = false;
    int32_t comboCount_ = 0;
    // Strikes of a dead board since a move last existed.
    int32_t deadBoardStrikes_ = 0;
    CellPositionSet swappedJokers_;
    bool stonePending_ = false;
    PendingJoker pendingJoker_;
    float currentDelay_ = 0.0f;
    float generateTimer_ = 0.0f;
    kol::RandomGenerator& random_;

    // Scratch kept between calls so that the rules allocate nothing in their inner loops.
    struct FallPair {
        Cell* source;
        Cell* target;
    };
    TrialBoard trialBoard_;
    std::vector<FallPair> fallPairs_;
    std::vector<Cell*> candidates_;
    std::vector<CellPosition> floodStack_;
};

}  // namespace Ombrion
