/*
 * Checks two things: which modal results count as leaving for the menu, and how the lost popup's
 * more-time box changes a level's time limit. The fixture writes a project with only the lost
 * layout, creates the popup, starts level 0 and zeroes the main record's more-time counter. Lose
 * sets the timeout, grants what the box chose, then restarts. A minigame grant goes to the
 * minigame record, and a reset leaves the main record alone.
 */
#include "game/modes/LevelEndChoices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/stdscreens/TModalScreen.h"
#include "game/modes/tests/LevelPopupTestBed.h"

namespace Ombrion {
namespace {

TEST(LevelEndChoicesTest, MenuOrTheHostsNotificationLeaves) {
    using kol::ModalResult;
    // Matching is case-sensitive, so "menu" stays. A kOk result that carries the text "Menu" also
    // stays, because only command results count.
    const struct {
        ModalResult result;
        bool leaves;
    } cases[] = {
        {ModalResult::MakeCommand("Menu"), true},
        {ModalResult::MakeCommand(kol::TModalScreen::kCloseNotification), true},
        {ModalResult::MakeCommand("menu"), false},
        {ModalResult::MakeCommand("Retry"), false},
        {{ModalResult::kOk, "Menu"}, false},
        {{}, false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(IsLeaveToMenu(test.result), test.leaves) << test.result.kind << " " << test.result.text;
    }
}

class LevelEndChoicesPopupTest : public testing::LevelPopupTestBed {
protected:
    LevelEndChoicesPopupTest() {
        // The solved layout is empty, so the project's Popups element holds the lost layout alone.
        WriteProject("");
        popup = kol::MakeRef<AdventureLevelLostPopup>(bed.GetContextPtr(), kol::ProgressInfo());
        adventure.StartLevel(0);
        // The counter is zeroed so each test counts grants from 0, whatever StartLevel left
        // behind.
        adventure.GetMainRecord().moreTimeCounter = 0;
    }

    // The level runs out of time and the lost popup closes with the box as the player left it.
    void Lose(bool moreTime) {
        // The elapsed time is set to exactly the limit, so the level is at its timeout when the
        // choice is granted. The restart must bring it back to 0, as the step test checks.
        adventure.SetElapsedTime(adventure.GetTimeLimit());
        popup->GetMoreTimeBox().SetChecked(moreTime);
        // The grant runs before the restart, and the step table expects the restarted level to
        // carry the raised limit.
        GrantChosenMoreTime(adventure, *popup);
        adventure.RestartLevel();
    }

    GameStateAdventure& adventure = bed.GetState().GetAdventure();
    kol::RefCounterPtr<AdventureLevelLostPopup> popup;
};

// Level 1 lasts 60 s and each step of more time adds 15 s. The same level
// starts again with the longer limit; only a solved level takes the steps
// back and unchecks the box.
TEST_F(LevelEndChoicesPopupTest, MoreTimeLengthensTheLevelUntilItIsSolved) {
    // Each row gives the counter and the limit after its step. The limit is 60 + 15 × counter: 75
    // after one grant, 90 after two. A plain loss keeps 2 and 90. The solved row starts the next
    // index at 65 with the counter back at 0.
    const struct {
        const char* step;
        int32_t counter;
        float limit;
    } steps[] = {
        {"lost", 0, 60.0f},
        {"lost with more time", 1, 75.0f},
        {"lost with more time", 2, 90.0f},
        {"lost", 2, 90.0f},
        {"solved", 0, 65.0f},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        const std::string name = step.step;
        if (name == "solved") {
            // The box is checked first, so the reset has something to uncheck and the expectation
            // below proves it did.
            popup->GetMoreTimeBox().SetChecked(true);
            ResetMoreTime(adventure, popup.Get());
            adventure.StartLevel(1);
            EXPECT_FALSE(popup->IsMoreTimeChecked());
        } else {
            Lose(name == "lost with more time");
        }
        EXPECT_EQ(adventure.GetMainRecord().moreTimeCounter, step.counter);
        EXPECT_FLOAT_EQ(adventure.GetTimeLimit(), step.limit);
        EXPECT_EQ(adventure.GetElapsedTime(), 0.0f) << "the level starts again from the beginning";
    }
}

TEST_F(LevelEndChoicesPopupTest, MoreTimeInAMinigameLeavesTheMainLevelAlone) {
    adventure.StartMinigame(0);
    adventure.SetMinigameActive(true);
    const int32_t before = adventure.GetMinigameRecord().moreTimeCounter;
    popup->GetMoreTimeBox().SetChecked(true);
    EXPECT_TRUE(GrantChosenMoreTime(adventure, *popup));
    EXPECT_EQ(adventure.GetMinigameRecord().moreTimeCounter, before + 1);
    EXPECT_EQ(adventure.GetMainRecord().moreTimeCounter, 0);
    // A null popup means there is no box to uncheck. The main record, which the minigame grant
    // never touched, stays at 0.
    ResetMoreTime(adventure, nullptr);
    EXPECT_EQ(adventure.GetMainRecord().moreTimeCounter, 0);
}

}  // namespace
}  // namespace Ombrion
