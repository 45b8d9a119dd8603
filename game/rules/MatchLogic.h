#pragma once

#include <cstdint>

#include "engine/core/EventSource.h"
#include "engine/core/Random.h"
#include "engine/core/RefCounter.h"
#include "game/rules/Cell.h"
#include "game/rules/CellPosition.h"
#include "game/rules/Field.h"
#include "game/rules/MatchList.h"
#include "game/rules/MatchLogicEventSink.h"
#include "game/rules/MatchLogicTuning.h"
#include "game/rules/SymbolCode.h"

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

    MatchLogic(const kol::RefCounterPtr<Field>& field, bool allowJokerM4, bool allowJokerM5,
               const MatchLogicTuning& tuning = {}, kol::RandomGenerator& random = kol::GetRandomGenerator());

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

    // Holds a cell (border cells too) for an animation; null outside the grid or on a hole.
    kol::RefCounterPtr<Cell> HoldCell(const CellPosition& position);
    // Takes one hold back, places a joker waiting for the empty cell and asks
    // for settling; with no cell it only asks for settling.
    void ReleaseCell(Cell* cell);
    void HoldAllCells();
    // Takes back one hold from every cell; places no joker.
    void ReleaseAllCells();

    Field& GetField() const { return *field_; }
    bool IsStonePending() const { return stonePending_; }
    // Asks for the stone 403: the next generator that can drop it does.
    void SetStonePending(bool pending) { stonePending_ = pending; }
    // The board may have changed and must be settled.
    bool NeedsSettle() const { return needSettle_; }
    // Holds on cells by animations (the holds a swap puts on its jokers are not counted).
    int32_t GetHeldCellCount() const { return heldCells_; }
    const PendingJoker& GetPendingJoker() const { return pendingJoker_; }
    // Jokers moved by a swap, held until they fire.
    const CellPositionSet& GetSwappedJokers() const { return swappedJokers_; }

private:
    bool IsSwapAllowed(const Cell& a, const Cell& b) const;
    bool IsJokerAllowed(SymbolCode joker) const;
    void QueueJokerForSwap(const MatchList& matches, const CellPosition& from, const CellPosition& to);
    void RejectSwap(Cell& a, Cell& b);
    void CompleteSwap(Cell& a, Cell& b, const MatchList& matches, bool involvesJoker);
    void ReportStoneAtBottom(const Cell& cell);
    bool HasRealCellBelow(const CellPosition& position) const;

    void CollectUnsettledCells();
    bool IsUnsettled(const Cell& cell) const;
    bool IsNearUnsettled(const CellPosition& position) const;

    kol::RefCounterPtr<Field> field_;
    bool allowJokerM4_;
    bool allowJokerM5_;
    int32_t jokerThreshold1_;
    int32_t jokerThreshold2_;
    bool needSettle_ = true;
    int32_t heldCells_ = 0;
    // The settle guard: while above 0 the driving loops do nothing.
    int32_t busyCount_ = 0;
    // Scratch of one search pass.
    CellPositionSet unsettledCells_;
    CellPositionSet swappedJokers_;
    bool stonePending_ = false;
    PendingJoker pendingJoker_;
    kol::RandomGenerator& random_;
};

}  // namespace Ombrion
