#pragma once

#include <cstdint>

#include "game/rules/CellPosition.h"
#include "game/rules/MatchList.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion {

class MatchLogic;

// One removal of matches in progress.
struct MatchRemoval {
    const MatchList* matches = nullptr;
    // The logic's combo count before this removal: 0 for the first removal after the board came to rest.
    int32_t combo = 0;
};

struct DestroyedSymbol {
    SymbolCode symbol = Symbol::Empty;
    int32_t x = 0;
    int32_t y = 0;
    // The removal that destroyed the symbol, null when no match did.
    const MatchRemoval* match = nullptr;
};

struct SwapResult {
    CellPosition from;
    CellPosition to;
    const MatchList* matches = nullptr;
};

// What the match logic reports. Every event comes synchronously from the call
// that caused it, with the cells already changed (except OnMatchesRemoved,
// which comes before the cells of its matches are hit). The records live only
// during the call.
class MatchLogicEventSink {
public:
    virtual ~MatchLogicEventSink() = default;

    // A generator filled a cell, or a pending joker appeared in a released cell.
    virtual void OnSymbolAppeared(MatchLogic& /*logic*/, const CellPosition& /*position*/) {}
    virtual void OnStoneAppeared(MatchLogic& /*logic*/, const CellPosition& /*position*/) {}
    // A stone arrived in a cell with no real cell below it.
    virtual void OnStoneReachedBottom(MatchLogic& /*logic*/, const CellPosition& /*position*/) {}
    virtual void OnSymbolMoved(MatchLogic& /*logic*/, const CellPositionPair& /*move*/) {}
    virtual void OnSymbolDestroyed(MatchLogic& /*logic*/, const DestroyedSymbol& /*destroyed*/) {}
    // Never fired by the rules: the board view's running joker fires it for each cell it passes.
    virtual void OnJokerRunHit(MatchLogic& /*logic*/, SymbolCode /*symbol*/) {}
    // A symbol was taken out of its cell without being destroyed.
    virtual void OnSymbolRemoved(MatchLogic& /*logic*/, const CellPosition& /*position*/) {}
    virtual void OnSwapDone(MatchLogic& /*logic*/, const SwapResult& /*swap*/) {}
    // A swap made no match and was undone.
    virtual void OnSwapRejected(MatchLogic& /*logic*/, const CellPositionPair& /*swap*/) {}
    // Two neighbouring cells that cannot be swapped at all.
    virtual void OnSwapRefused(MatchLogic& /*logic*/, const CellPositionPair& /*swap*/) {}
    virtual void OnTileHit(MatchLogic& /*logic*/, const CellPosition& /*position*/) {}
    virtual void OnChainHit(MatchLogic& /*logic*/, const CellPosition& /*position*/) {}
    virtual void OnBuildingStoneCollected(MatchLogic& /*logic*/, const CellPosition& /*position*/) {}
    // Fired once per removal, before the cells of its matches are hit.
    virtual void OnMatchesRemoved(MatchLogic& /*logic*/, const MatchRemoval& /*removal*/) {}
};

}  // namespace Ombrion
