/*
 * Drives a level from the play log. Play waits for each new board line, clears any how-to-play
 * popups that block it, parses the board told last, picks a move by the given rules and drags it.
 * It counts the moves until done agrees or an end line appears. Every count is taken over the
 * whole log as readLog gives it.
 */
#include "game/shell/testing/BoardPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "game/shell/testing/LoggedBoard.h"
#include "game/shell/testing/Waits.h"

namespace Ombrion::testing {

namespace {

// The lines as a wait's message names them: the line "..." or the line "...".
std::string NameLines(const std::vector<std::string>& lines) {
    std::string named;
    for (const std::string& line : lines) {
        // For the lines A and B this gives: the line "A" or the line "B"; no lines give an empty
        // text.
        named += (named.empty() ? "" : " or ") + ("the line \"" + line + "\"");
    }
    return named;
}

}  // namespace

void BoardPlayer::Play(const std::function<bool(int moves)>& done, const std::vector<std::string>& ends,
                       MoveRules rules) const {
    // The board told last is played; before any is told, the first one waits.
    int boardsPlayed = std::max(0, Count(kBoardHolds) - 1);
    for (int moves = 0; !done(moves) && !HasEnded(ends);) {
        WaitFor("A new board, a popup or " + NameLines(ends), GetStepTimeout(),
                [&] { return Count(kBoardHolds) > boardsPlayed || tutorialWaits() || HasEnded(ends); });
        if (closeTutorials()) {
            // A popup may have taken the last drag, so the board told last counts as unplayed
            // again.
            boardsPlayed = std::max(0, Count(kBoardHolds) - 1);
            continue;
        }
        const std::vector<std::string> boards = FindLineEnds(readLog(), kBoardHolds);
        // A wake by an end line leaves nothing to play, and the loop head then checks done and the
        // ends again.
        if (HasEnded(ends) || static_cast<int>(boards.size()) <= boardsPlayed) {
            continue;
        }
        boardsPlayed = static_cast<int>(boards.size());
        const LoggedBoard board = LoggedBoard::Parse(boards.back());
        const std::optional<CellPositionPair> move =
            rules == MoveRules::Minigame ? board.ChooseMinigameMove() : board.ChooseMove();
        // On failure, ASSERT_TRUE returns from Play, so no drag follows.
        ASSERT_TRUE(move) << "No move on the board " << boards.back();
        drag(*move);
        ++moves;
    }
}

int BoardPlayer::Count(const std::string& text) const {
    return CountOccurrences(readLog(), text);
}

bool BoardPlayer::HasEnded(const std::vector<std::string>& ends) const {
    return std::any_of(ends.begin(), ends.end(), [&](const std::string& line) { return Count(line) > 0; });
}

}  // namespace Ombrion::testing
