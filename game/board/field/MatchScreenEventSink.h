#pragma once

#include <cstdint>

#include "game/rules/CellPosition.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion {

class CellDrawer;
class MatchResourceScreen;

// The field animations the mode's styler makes; OnFieldAnimationDone carries the kind.
inline constexpr int32_t kFieldAppear = 0;
inline constexpr int32_t kFieldSolvedDisappear = 1;
inline constexpr int32_t kFieldLostDisappear = 2;

// A joker ball that has fully appeared.
struct JokerShown {
    SymbolCode symbol = Symbol::Empty;
    CellPosition cell;
};

// What a match screen tells the mode screens, its controllers and itself.
// Events of the screen and of its controllers come from the screen; those of
// a drawer come from the drawer.
class MatchScreenEventSink {
public:
    virtual ~MatchScreenEventSink() = default;

    // The styler's build-up or dissolving animation of the board ended.
    virtual void OnFieldAnimationDone(CellDrawer& /*sender*/, int32_t /*kind*/) {}
    virtual void OnFieldAppeared(MatchResourceScreen& /*sender*/) {}
    virtual void OnFieldSolvedDisappeared(MatchResourceScreen& /*sender*/) {}
    virtual void OnFieldLostDisappeared(MatchResourceScreen& /*sender*/) {}
    virtual void OnCellSelected(MatchResourceScreen& /*sender*/, const CellPosition& /*cell*/) {}
    // A cell that cannot move was clicked; the selection stays.
    virtual void OnSelectionCleared(MatchResourceScreen& /*sender*/, const CellPosition& /*clicked*/) {}
    virtual void OnJokerShown(CellDrawer& /*sender*/, const JokerShown& /*joker*/) {}
    virtual void OnLastTileShown(CellDrawer& /*sender*/, const CellPosition& /*cell*/) {}
    // The player's total play time has reached a minute on this screen.
    virtual void OnTutorialEvent8(MatchResourceScreen& /*sender*/) {}
    // The swap just made, or after a failed swap the next possible move.
    virtual void OnMoveHint(MatchResourceScreen& /*sender*/, const CellPositionPair& /*move*/) {}
};

}  // namespace Ombrion
