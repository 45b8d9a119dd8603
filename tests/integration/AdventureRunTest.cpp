#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/testing/LoggedBoard.h"
#include "tests/fixture/PlayRun.h"

// A new player goes from the menu into the adventure, plays its first level by
// dragging the moves a player would choose from the board the log tells, and
// comes back to the city with the level's building stone; a second start of
// the same installation keeps it.
namespace Ombrion::testing {
namespace {

using AdventureRun = PlayRun;

TEST_F(AdventureRun, ANewPlayerSolvesTheFirstLevelAndKeepsItsStoneAfterARestart) {
    if (!serverReady_) {
        return;
    }
    StartToMenu();
    // The construction of a new player: no stones, and the story of the valley.
    ASSERT_NO_FATAL_FAILURE(StartFirstZenLevel("Tess"));
    EXPECT_EQ(Count(Stones(0)), 1);
    ASSERT_NO_FATAL_FAILURE(PlayUntilSolved());
    WaitForLog(Shown(kSolvedPopup));
    const std::vector<std::string> boards = FindLineEnds(Log(), kBoardHolds);
    const LoggedBoard solved = LoggedBoard::Parse(boards.back());
    EXPECT_EQ(solved.CountTileLayers(), 0) << boards.back();
    // Back on the construction with the level's stone, then to the menu,
    // Exit and Yes: the run saves as it ends.
    ContinueToTheMenuWithTheFirstStone();
    ExitThroughMenu();

    SetLogAside("FirstRun");
    // The construction comes at once, with the stone.
    StartToTheSavedConstruction();
    EXPECT_EQ(Count(Stones(1)), 1);
    EXPECT_EQ(Count(Stones(0)), 0);
    // The next level is the second.
    PlayFromConstruction("Level 2 starts without a time limit.");
    EXPECT_EQ(Count("Level 1 starts"), 0);
    TerminateInOrder();
}

}  // namespace
}  // namespace Ombrion::testing
