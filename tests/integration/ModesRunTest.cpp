#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/fixture/PlayRun.h"

// The tournament from the main menu to its end popup, a termination in the
// middle of an adventure level and a free play of a solved level, each played
// in the shipped game as a player plays it.
namespace Ombrion::testing {
namespace {

using ModesRun = PlayRun;

// A new player's first tournament level runs out of time while its
// how-to-play popups are clicked away; the end popup tells the score and its
// Menu leads back to the main menu.
TEST_F(ModesRun, ATournamentRunsFromTheMenuToItsEndPopup) {
    if (!serverReady_) {
        return;
    }
    StartToMenu();
    ChooseInMenu(kTournamentButton);
    NameNewPlayer("Tom");
    WaitAnsweringPopups("Tournament level 1 starts with a time limit of");
    // The clock runs only while no popup stands over the board.
    WaitFor("The log's line \"The time of tournament level 1 is up.\"", std::chrono::seconds(240), [&] {
        ClosePopups(kTutorialPopup, kOffBoard);
        return Count("The time of tournament level 1 is up.") > 0;
    });
    WaitForLog(Shown(kTournamentEndPopup));
    EXPECT_EQ(FindLineEnds(Log(), "The end popup shows the score ").size(), 1u);
    Click(kTournamentEndMenu);
    WaitForLog("Showing the menu.", 2);
    ExitThroughMenu();
}

// SIGTERM in the middle of a level ends the game in order, and the next
// start loads what the run saved: the player and the play mode are known,
// and the level is still to be solved.
TEST_F(ModesRun, ATerminationInTheMiddleOfALevelEndsInOrderAndTheSaveLoads) {
    if (!serverReady_) {
        return;
    }
    StartToMenu();
    ASSERT_NO_FATAL_FAILURE(StartFirstZenLevel("Sam"));
    // The level's board stands; the first level is small enough that a
    // single move may solve it, so none is made.
    WaitForLog("The board has appeared.");
    TerminateInOrder();

    SetLogAside("FirstRun");
    StartToTheSavedConstruction();
    EXPECT_EQ(Count(Stones(0)), 1);
    PlayFromConstruction("Level 1 starts without a time limit.");
    Game().Signal(SIGTERM);
    EXPECT_EQ(Game().WaitForExit(GetStepTimeout()), 0);
}

// The solved first level played again in free play and left through its
// pause menu: the adventure goes on where it stood, with the level's stone
// and the second level next.
TEST_F(ModesRun, AFreeplayOfASolvedLevelLeavesTheAdventureAsItWas) {
    if (!serverReady_) {
        return;
    }
    StartToMenu();
    ASSERT_NO_FATAL_FAILURE(StartFirstZenLevel("Fay"));
    ASSERT_NO_FATAL_FAILURE(PlayUntilSolved());
    WaitForLog(Shown(kSolvedPopup));
    ContinueToTheMenuWithTheFirstStone();

    ChooseInMenu(kFreeplayButton);
    WaitForLog("TScreen show. Id: project/Screens/Freeplay");
    // A level of free play asks for timed or zen play each time.
    PressUntil(kFirstThumb, Shown(kTimedModePopup), 2);
    Click(kZenButton);
    WaitAnsweringPopups("Level 1 starts without a time limit.", 2);
    PressUntil(kLevelMenu, Shown("project/Popups/PauseMenu"));
    Click(kPauseExit);
    WaitForLog(Shown("project/Popups/GameExit"));
    Click(kExitToMainMenu);
    WaitForLog("Showing the menu.", 3);

    const int stonesTold = Count(Stones(1));
    ChooseInMenu(kAdventureButton);
    WaitAnsweringPopups("The button Play stands at", 3);
    EXPECT_EQ(Count(Stones(1)), stonesTold + 1);
    PlayFromConstruction("Level 2 starts without a time limit.");
    Game().Signal(SIGTERM);
    EXPECT_EQ(Game().WaitForExit(GetStepTimeout()), 0);
}

}  // namespace
}  // namespace Ombrion::testing
