#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/testing/ReferencePicture.h"
#include "game/rules/CellPosition.h"
#include "game/shell/testing/LoggedBoard.h"
#include "tools/kolboard/tests/BoardProgram.h"
#include "tools/kolboard/tests/ModeProgramTest.h"
#include "tools/kolboard/tests/TestBoard.h"

// kolboard's adventure started as a developer starts it, on the tests' small
// level, and played through its window under an X server of the test's own
// as a player plays it: each move is chosen from the board the log tells and
// dragged with the mouse, the how-to-play popups are clicked away, and the
// level's popups are answered with their buttons.
namespace Ombrion::testing {
namespace {

using kol::testing::Picture;

constexpr const char* kSolvedPopup = "project/Popups/AdventureLevelSolved";
constexpr const char* kLostPopup = "project/Popups/AdventureLevelLost";
constexpr const char* kSolved = "Level 1 is solved.";
constexpr const char* kTimeUp = "The time of level 1 is up.";

// The buttons of the shipped level popups in the layout, each popup centred
// on it: "Continue" of project/Popups/AdventureLevelSolved (560 x 460, the
// button at center+110, bottom-50), the box "MoreTime" (its left edge at
// left+64, top+222, 30 wide) and "Retry" (center+110, bottom-50) of
// project/Popups/AdventureLevelLost (520 x 360).
constexpr float kSolvedContinueX = 622.0f;
constexpr float kSolvedContinueY = 564.0f;
constexpr float kMoreTimeBoxX = 331.0f;
constexpr float kMoreTimeBoxY = 426.0f;
constexpr float kLostRetryX = 622.0f;
constexpr float kLostRetryY = 514.0f;
// Seconds that one step of more time adds: "MoreLevelTime" of the shipped project/Game.
constexpr int kMoreLevelTime = 30;
// The centres of two tools' slots: the tools panel "Tools" (760 x 96 at the
// bottom, from left+264) holds "SlingshotA" at left+460 and "CrownA" at
// left+540, both at top+40.
constexpr float kSlingshotSlotX = 724.0f;
constexpr float kCrownSlotX = 804.0f;
constexpr float kToolSlotY = 712.0f;
// "Cost" of the two in the shipped project/Game/Tools.
constexpr int kSlingshotCost = 120;
constexpr int kCrownCost = 150;
// The how-to-play popups a new player with tools sees before the first move:
// the first move's, and the hint of the tool that became ready last, two
// seconds into play.
constexpr int kTutorialsBeforePlay = 2;

std::string GetAdventureLevelPath() {
    return GetTestDataPath("adventure_zen.xml");
}

class KolboardAdventure : public ModeProgramTest {
protected:
    // The two pictures differ within 20 pixels of the point.
    static bool DiffersAround(const Picture& before, const Picture& after, const std::pair<int, int>& point) {
        if (before.width != after.width || before.height != after.height) {
            return true;
        }
        for (int y = std::max(0, point.second - 20); y < std::min(before.height, point.second + 20); ++y) {
            for (int x = std::max(0, point.first - 20); x < std::min(before.width, point.first + 20); ++x) {
                if (!std::equal(before.At(x, y), before.At(x, y) + before.channels, after.At(x, y))) {
                    return true;
                }
            }
        }
        return false;
    }

    // kolboard's adventure with every tool and a balance of 1000 to pay for them.
    ProgramProcess StartWithTools() const {
        return ProgramProcess(installation_.GetProgramPath(),
                              {"--adventure", "--zen", "--tools", "1000", "--seed", std::to_string(kTestSeed),
                               GetAdventureLevelPath()});
    }

    // Waits until the tool is ready and the popups shown before play are answered.
    void WaitForPlayWithTools(const BoardWindow& window, int& tutorialsSeen, const std::string& tool) const {
        WaitForLog("The tool " + tool + " is ready.");
        WaitForLog("The bonus account holds 1000.");
        WaitFor("The first move's popup and the tools' hint", GetStepTimeout(), [&] {
            DismissNewTutorials(window, tutorialsSeen);
            return tutorialsSeen >= kTutorialsBeforePlay;
        });
    }

    // Waits, answering the popups that come meanwhile, until the board rests after the event.
    void WaitForRestAfter(const BoardWindow& window, int& tutorialsSeen, const std::string& event) const {
        WaitForLogAnsweringTutorials(window, tutorialsSeen, "The board rests after " + event + ".");
    }

    // SIGTERM asks the window to close, as its close button does.
    void ExpectOrderlyEnd(ProgramProcess& program) const {
        program.Signal(SIGTERM);
        EXPECT_EQ(program.WaitForExit(GetStepTimeout()), 0);
        EXPECT_EQ(Count("Game safe run finished."), 1);
    }
};

// The tile goes, the stone drops in at the top and the lines under it bring
// it to the bottom row; the solved popup's "Continue" closes the screen and
// the program ends.
TEST_F(KolboardAdventure, AZenLevelPlayedToItsStoneEndsWithTheSolvedPopupsContinue) {
    if (!serverReady_) {
        return;
    }
    ProgramProcess program(
        installation_.GetProgramPath(),
        {"--adventure", "--zen", "--seed", std::to_string(kTestSeed), GetAdventureLevelPath()});
    const BoardWindow window = WaitForWindow();
    int tutorialsSeen = 0;
    ASSERT_NO_FATAL_FAILURE(PlayUntilSolved(window, tutorialsSeen, kSolved));
    EXPECT_EQ(Count("Level 1 starts without a time limit."), 1);
    EXPECT_EQ(Count(kTimeUp), 0);

    WaitForLog(Shown(kSolvedPopup));
    const std::vector<std::string> boards = FindLineEnds(Log(), kBoardHolds);
    const LoggedBoard solved = LoggedBoard::Parse(boards.back());
    const std::optional<CellPosition> stone = solved.FindStone();
    ASSERT_TRUE(stone) << boards.back();
    EXPECT_FALSE(solved.At(*stone + CellPosition{0, 1}).real)
        << "The stone is not on the bottom row: " << boards.back();
    EXPECT_EQ(solved.CountTileLayers(), 0);
    Click(window, kSolvedContinueX, kSolvedContinueY);

    EXPECT_EQ(program.WaitForExit(GetStepTimeout()), 0);
    EXPECT_EQ(Count(Closes(kSolvedPopup)), 1);
    EXPECT_EQ(Count("The adventure screen closed with the code 0."), 1);
    EXPECT_EQ(Count("Game safe run finished."), 1);
}

// The time runs out; "MoreTime" ticked, "Retry" starts a new board of the
// same level whose limit has grown by a step of more time.
TEST_F(KolboardAdventure, ATimedLevelRunsOutAndMoreTimeStartsItAgainWithTheLongerLimit) {
    if (!serverReady_) {
        return;
    }
    ProgramProcess program(
        installation_.GetProgramPath(),
        {"--adventure", "--time", "3", "--seed", std::to_string(kTestSeed), GetAdventureLevelPath()});
    const BoardWindow window = WaitForWindow();
    int tutorialsSeen = 0;
    WaitForLogAnsweringTutorials(window, tutorialsSeen, Shown(kLostPopup));
    EXPECT_EQ(Count("Level 1 starts with a time limit of 3 s."), 1);
    EXPECT_EQ(Count(kTimeUp), 1);
    EXPECT_EQ(Count(kSolved), 0);
    const std::vector<std::string> lostBoards = FindLineEnds(Log(), kBoardHolds);
    ASSERT_EQ(lostBoards.size(), 1u);

    const std::pair<int, int> box = ToWindow(kMoreTimeBoxX, kMoreTimeBoxY);
    window.ClickAndWaitForChange(box.first, box.second);
    Click(window, kLostRetryX, kLostRetryY);

    const std::string longer =
        "Level 1 starts with a time limit of " + std::to_string(3 + kMoreLevelTime) + " s.";
    WaitForLogAnsweringTutorials(window, tutorialsSeen, longer);
    EXPECT_EQ(Count(Closes(kLostPopup)), 1);
    EXPECT_EQ(Count("The board's grid starts at"), 2);
    EXPECT_EQ(Count("Showing level 1 of the adventure"), 1);
    const std::vector<std::string> boards = FindLineEnds(Log(), kBoardHolds);
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(LoggedBoard::Parse(boards.back()).DrawShape(),
              LoggedBoard::Parse(lostBoards.front()).DrawShape());
    ExpectOrderlyEnd(program);
}

// With tools given, the Crown is dragged from the tools panel onto a cell of
// the board: it runs, the bonus account pays its price, its slot waits out
// its cooldown in the waiting look, and the board comes to rest after it.
TEST_F(KolboardAdventure, ACrownDraggedFromThePanelOntoTheBoardIsPaidForAndCoolsDown) {
    if (!serverReady_) {
        return;
    }
    ProgramProcess program = StartWithTools();
    const BoardWindow window = WaitForWindow();
    int tutorialsSeen = 0;
    WaitForPlayWithTools(window, tutorialsSeen, "Crown");
    const Picture ready = window.Capture();
    const std::pair<int, int> crown = ToWindow(kCrownSlotX, kToolSlotY);
    const std::pair<int, int> cell = CellCentre({2, 3});
    window.DragWithoutWaiting(crown.first, crown.second, cell.first, cell.second);

    WaitForLog("The tool Crown is let go at");
    WaitForLog("The bonus account holds " + std::to_string(1000 - kCrownCost) + ".");
    WaitForLog("The tool Crown waits.");
    // The row's new symbols may bring a how-to-play popup, which stops the level while it shows.
    WaitForRestAfter(window, tutorialsSeen, "the tool Crown");
    EXPECT_EQ(Count(Shown(kSolvedPopup)) + Count(Shown(kLostPopup)), 0);
    const Picture waiting = window.Capture();
    EXPECT_TRUE(DiffersAround(ready, waiting, crown)) << "The Crown's slot does not show its cooldown.";
    ExpectOrderlyEnd(program);
}

// With tools given, the Slingshot is dragged onto a cell of the bottom row,
// where its sling stands. The pointer pulls the sling down and to the left and
// a click lets it go: the ball flies up and to the right through the board,
// hitting the symbols on its way, the price is paid, and once the board rests
// the mouse plays a move again.
TEST_F(KolboardAdventure, ASlingshotPulledAndLetGoHitsCellsAndGivesTheMouseBack) {
    if (!serverReady_) {
        return;
    }
    ProgramProcess program = StartWithTools();
    const BoardWindow window = WaitForWindow();
    int tutorialsSeen = 0;
    WaitForPlayWithTools(window, tutorialsSeen, "Slingshot");
    const std::string before = FindLineEnds(Log(), kBoardHolds).back();
    const std::pair<int, int> slot = ToWindow(kSlingshotSlotX, kToolSlotY);
    const std::pair<int, int> cell = CellCentre({1, 3});
    window.DragWithoutWaiting(slot.first, slot.second, cell.first, cell.second);
    WaitForLog("The tool Slingshot is let go at");

    const std::pair<int, int> pull =
        ToWindow(placement_.left, placement_.top + 4.0f * placement_.cellHeight + placement_.cellHeight);
    window.MovePointer(pull.first, pull.second);
    window.Click(pull.first, pull.second);
    WaitForLog("The bonus account holds " + std::to_string(1000 - kSlingshotCost) + ".");
    WaitForRestAfter(window, tutorialsSeen, "the tool Slingshot");
    EXPECT_EQ(Count(Shown(kSolvedPopup)) + Count(Shown(kLostPopup)), 0);
    const std::string after = FindLineEnds(Log(), kBoardHolds).back();
    EXPECT_NE(after, before) << "The board is as it was before the shot.";

    const std::optional<CellPositionPair> move = LoggedBoard::Parse(after).ChooseMove();
    ASSERT_TRUE(move) << "No move on the board " << after;
    Drag(window, *move);
    WaitForRestAfter(window, tutorialsSeen,
                     "the swap of (" + move->from.ToString() + ") and (" + move->to.ToString() + ")");
    ExpectOrderlyEnd(program);
}

}  // namespace
}  // namespace Ombrion::testing
