/*
 * Tests of the player's saved progress. They cover the player that an entry asks for, loading the
 * progress and running the once-per-player tutorial check, reporting and resetting a save that
 * cannot be read, and saving at the end of a run, once the play period has closed. They also cover
 * the save slots' rotation and saves caused by a minimized, suspended window. Tests save and load
 * through the profile of the fixture's player, and LoadSaved reads back what was written.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/base/testing/FileContent.h"
#include "engine/platform/testing/TestWindow.h"
#include "game/modes/AdventureScreen.h"
#include "game/modes/GameScreen.h"
#include "game/shell/tests/OmbrionGameTest.h"
#include "game/state/GameStateStatistics.h"

// The player's progress: the player an entry asks for, the progress loaded
// and checked, and saved however the run ends.
namespace Ombrion::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(OmbrionGameTest, WithoutAPlayerWhoDeclinesEveryEntryReturnsToTheMenu) {
    // With the default player active there is no real player, so every entry asks for one first.
    players.SetActivePlayer(players.GetDefaultPlayer());
    struct Case {
        std::string name;
        // A member pointer lets one loop run all three entries.
        int32_t (OmbrionGame::*runner)();
    };
    const std::vector<Case> cases = {{"construction", &OmbrionGame::RunConstruction},
                                     {"tournament", &OmbrionGame::RunTournament},
                                     {"freeplay", &OmbrionGame::RunFreeplay}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        screens.calls.clear();
        OmbrionGame& root = NewGame();
        // The player choice is declined, so each entry returns the main menu code and shows
        // nothing more.
        EXPECT_EQ((root.*entry.runner)(), kActionMainMenu);
        EXPECT_THAT(screens.calls, ElementsAre("player choice"));
    }
}

TEST_F(OmbrionGameTest, APlayerMadeAtTheEntryGetsTheirProgressLoadedAndChecked) {
    players.SetActivePlayer(players.GetDefaultPlayer());
    // The filled progress and disabled tutorial belong to the default player; Bert must not
    // inherit either.
    FillEveryPart(*state);
    state->SetTutorialDisabled(true);
    screens.players = {true};
    screens.onCall = [this](const std::string& call) {
        if (call == "player choice") {
            // Bert is created and made active while the choice screen shows, as a player made
            // there would be.
            players.SetActivePlayer(players.CreatePlayer("Bert"));
        }
    };
    screens.construction = {Command("Play")};
    EXPECT_EQ(game->RunConstruction(), kActionAdventureLevel);
    EXPECT_THAT(screens.calls, ElementsAre("player choice", "mode question once", "construction"));
    // Bert has no save: a new player's progress, with the tutorial on.
    EXPECT_EQ(state->GetAdventure().GetStonesCount(), 0);
    EXPECT_FALSE(state->IsTutorialDisabled());
    EXPECT_EQ(state->GetProperty(OmbrionGame::kTutorialCheckedProperty), "true");
}

TEST_F(OmbrionGameTest, ChangePlayerLoadsTheNewPlayersProgressWithoutTheirChecks) {
    const kol::RefCounterPtr<kol::Player> bert = players.CreatePlayer("Bert");
    // Bert's folder must exist before his progress can be saved.
    std::filesystem::create_directories(kol::GetPlayerFolderPath(*bert));
    players.SetActivePlayer(bert);
    state->GetAdventure().SetStonesCount(9);
    state->SetTutorialDisabled(true);
    ASSERT_TRUE(state->SaveToProfile());
    // Back to the fixture's player with an empty state, so that anything loaded later can only
    // come from Bert's save.
    players.SetActivePlayer(anna);
    state->Reset();

    screens.menu = {Command("ChangePlayer")};
    screens.onCall = [&](const std::string& call) {
        if (call == "menu") {
            // The active player changes while the menu shows, as the change-player screen would
            // do.
            players.SetActivePlayer(bert);
        }
    };
    EXPECT_EQ(game->RunMainMenu(), kActionMainMenu);
    EXPECT_THAT(screens.calls, ElementsAre("menu"));
    // Bert's saved values arrive, tutorial flag included, but the checked property stays empty:
    // the checks were not run at the change.
    EXPECT_EQ(state->GetAdventure().GetStonesCount(), 9);
    EXPECT_TRUE(state->IsTutorialDisabled());
    EXPECT_EQ(state->GetProperty(OmbrionGame::kTutorialCheckedProperty), "");

    // Both wait for Bert's next adventure, and come only once.
    screens.calls.clear();
    screens.construction = {Command("Menu"), Command("Menu")};
    // The first construction runs the tutorial check, so the tutorial is switched back on.
    game->RunConstruction();
    EXPECT_FALSE(state->IsTutorialDisabled());
    state->SetTutorialDisabled(true);
    // The check has now been made, so a tutorial disabled again stays disabled.
    game->RunConstruction();
    EXPECT_TRUE(state->IsTutorialDisabled());
    EXPECT_THAT(screens.calls,
                ElementsAre("mode question once", "construction", "mode question once", "construction"));
}

TEST_F(OmbrionGameTest, TheTutorialIsSwitchedOnOncePerPlayer) {
    state->SetTutorialDisabled(true);
    // The first check switches the tutorial on and marks it checked in the progress's properties.
    game->EnsureTutorialChecked();
    EXPECT_FALSE(state->IsTutorialDisabled());
    EXPECT_EQ(state->GetProperty(OmbrionGame::kTutorialCheckedProperty), "true");

    state->SetTutorialDisabled(true);
    // With the property set, a second check changes nothing.
    game->EnsureTutorialChecked();
    EXPECT_TRUE(state->IsTutorialDisabled());
}

TEST_F(OmbrionGameTest, AProgressThatCannotBeLoadedIsReportedOnceAndStartsAfresh) {
    FillEveryPart(*state);
    // The save holds unclosed XML, so loading it fails.
    kol::testing::WriteFileText(kol::GetPlayerDataFilePath("save_actual", *anna), "<GameState><Adventure>");
    state->SetTutorialDisabled(true);

    game->LoadGameState(false, false);

    // The failure is reported by one attention, and nothing else is shown.
    EXPECT_THAT(screens.calls, ElementsAre("attention Errors/GameStateLoad"));
    EXPECT_EQ(state->GetAdventure().GetStonesCount(), 0);
    // The properties are cleared too, so the tutorial-checked mark is gone as well.
    EXPECT_TRUE(state->GetProperties().empty());
    // The fresh progress gets the tutorial at the first check.
    game->EnsureTutorialChecked();
    EXPECT_FALSE(state->IsTutorialDisabled());
}

TEST_F(OmbrionGameTest, AProgressThatLoadsIsTakenWithoutAMessage) {
    state->GetAdventure().SetStonesCount(4);
    ASSERT_TRUE(state->SaveToProfile());
    state->Reset();
    // With both arguments true a readable save loads with the mode question, and no attention
    // appears.
    game->LoadGameState(true, true);
    EXPECT_THAT(screens.calls, ElementsAre("mode question once"));
    EXPECT_EQ(state->GetAdventure().GetStonesCount(), 4);
}

// However the run ends, the save comes after the play period has closed,
// and never holds a freeplay level as the adventure.
TEST_F(OmbrionGameTest, EveryWayOutEndsThePeriodAndThenSaves) {
    struct Case {
        std::string name;
        int32_t code;
        std::string closeAt;
    };
    const std::vector<Case> cases = {
        {"Exit", kActionMainMenu, ""},
        {"window closed in the menu", kActionMainMenu, "menu"},
        {"window closed in a freeplay level", kActionFreeplay, "adventure"},
        {"window closed in the instructions of a freeplay level", kActionFreeplay, "instructions"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each case starts from a reset state with three stones, and the snapshot is taken before
        // the play time is added.
        state->Reset();
        state->GetAdventure().SetStonesCount(3);
        const std::string before = AdventureText(*state);
        state->GetStatistics().AddPlayTime(42.0f);
        screens.running = true;
        screens.menu = {Command("Exit")};
        screens.chooser = {{Command("Play"), 1}};
        screens.modes = {{true, false}};
        // The freeplay level goes straight to the instructions, so the "instructions" case has a
        // call to stop at.
        screens.adventure = {kGameScreenInstructions};
        screens.onCall = [&](const std::string& call) {
            if (call == entry.closeAt) {
                screens.running = false;
            }
        };
        OmbrionGame& root = NewGame();
        root.RunLoop(entry.code);
        root.EndRun();

        // The screens are released last, after the save.
        EXPECT_EQ(screens.calls.back(), "screens released");
        // The period is closed in memory, and the save holds the 42 seconds, so the period ended
        // before the save.
        EXPECT_FLOAT_EQ(state->GetStatistics().GetPeriodTime(), 0.0f);
        const kol::RefCounterPtr<GameState> saved = LoadSaved();
        EXPECT_FLOAT_EQ(saved->GetStatistics().GetValues().lastPlayTime, 42.0f);
        EXPECT_EQ(AdventureText(*saved), before);
        EXPECT_FALSE(saved->GetStatistics().IsFreeplay());
    }
}

// A won level is saved by the level and once more by the root, with nothing
// changed between: the slots still hold three distinct states.
TEST_F(OmbrionGameTest, AWonLevelBetweenTwoSavesLeavesThreeStatesInTheSlots) {
    // The first slot state is one stone; the level then saves two stones and the test saves three.
    state->GetAdventure().SetStonesCount(1);
    ASSERT_TRUE(state->SaveToProfile());
    screens.adventure = {kAdventureLevelDone};
    screens.onCall = [&](const std::string& call) {
        if (call == "adventure") {
            state->GetAdventure().SetStonesCount(2);
            state->SaveToProfile();
        }
    };
    // A finished adventure level leads to the construction.
    EXPECT_EQ(game->RunAdventureLevel(false), kActionConstruction);
    state->GetAdventure().SetStonesCount(3);
    ASSERT_TRUE(state->SaveToProfile());

    std::vector<int32_t> stones;
    // The slots run from newest to oldest.
    for (const char* slot : {"save_actual", "save_older", "save_oldest"}) {
        const kol::RefCounterPtr<GameState> saved = MakeTestGameState(tuning);
        saved->LoadFromSlot(slot, *anna);
        stones.push_back(saved->GetAdventure().GetStonesCount());
    }
    // The root's unchanged save took no slot of its own: had it taken one, the slots would read 3,
    // 2, 2.
    EXPECT_EQ(stones, (std::vector<int32_t>{3, 2, 1}));
}

TEST_F(OmbrionGameTest, ASuspendedWindowSavesAfterTenSecondsOfPlay) {
    const auto window = kol::MakeRef<kol::testing::TestWindow>();
    struct Case {
        bool suspended;
        float played;
        bool saves;
    };
    // Game time builds up over the cases. 10.5 seconds save; the next 9.5 seconds are counted from
    // that save and stay under ten. The last 29.5 seconds do not save, because the window is not
    // suspended.
    const std::vector<Case> cases = {{true, 10.5f, true}, {true, 9.5f, false}, {false, 20.0f, false}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.played) + (entry.suspended ? " suspended" : ""));
        window->renderingSuspended = entry.suspended;
        const float saved = state->GetLastSavedGameTime();
        state->AddGameTime(entry.played);
        game->OnMinimizeChanged(window.Get());
        // A save is seen as a change in the last saved game time.
        EXPECT_EQ(state->GetLastSavedGameTime() != saved, entry.saves);
    }
}

}  // namespace
}  // namespace Ombrion::testing
