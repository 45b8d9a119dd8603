#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/rules/CellPosition.h"

namespace Ombrion::testing {

// The rules a board's moves are chosen by: a level's swaps, or the minigame's,
// where a symbol may also be pushed into an empty cell.
enum class MoveRules { Cascade, Minigame };

// Plays a program's level from its play log as a player does: each new board
// the log tells gets the move that brings the level nearest its end, dragged
// in the program's window. A how-to-play popup that came in the middle of a
// move may have taken its press, so the board is played again once the popup
// has closed. What each program's test reads and does is given to it.
class BoardPlayer {
public:
    // The play log as far as the test reads it.
    std::function<std::string()> readLog;
    // Whether a how-to-play popup waits to be clicked away.
    std::function<bool()> tutorialWaits;
    // Clicks away the how-to-play popups that wait, each until it closes; true when there was one.
    std::function<bool()> closeTutorials;
    // Drags the move's first cell onto its second in the window.
    std::function<void(const CellPositionPair&)> drag;

    // Plays until done answers true for the moves made so far, or until one
    // of the log's lines that end the level comes.
    void Play(const std::function<bool(int moves)>& done, const std::vector<std::string>& ends,
              MoveRules rules) const;

private:
    int Count(const std::string& text) const;
    bool HasEnded(const std::vector<std::string>& ends) const;
};

}  // namespace Ombrion::testing
