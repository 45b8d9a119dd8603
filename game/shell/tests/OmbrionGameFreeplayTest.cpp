/*
 * Tests that a freeplay level, picked in a chooser, can be played and left by every route while
 * the saved adventure stays as it was. The fixture fills the whole progress, turns freeplay off
 * and records the adventure's text as `before`. It then scripts the chooser and the mode question.
 * Its hook checks, at each "adventure" call, that freeplay is on and the minigame off, and records
 * the shown level and bonus account. It also clears `screens.running` when the call named in
 * `closeAt` arrives, as a closed window would. Each test runs an entry point and ends with
 * ExpectAdventureBack.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/testing/TestWindow.h"
#include "game/modes/AdventureScreen.h"
#include "game/modes/GameScreen.h"
#include "game/shell/tests/OmbrionGameTest.h"
#include "game/state/GameStateStatistics.h"

// A level of free play, chosen among the adventure's solved levels, played
// and left in every way, while the adventure stays as it was.
namespace Ombrion::testing {
namespace {

using ::testing::ElementsAre;

class FreeplayTest : public OmbrionGameTest {
protected:
    FreeplayTest() {
        FillEveryPart(*state);
        // Freeplay starts off, so the hook's checks that it is on while a level shows prove that
        // the freeplay entry switched it on.
        state->GetStatistics().SetFreeplay(false);
        // The snapshot is taken after filling, so a full progress must come back unchanged, not an
        // empty one.
        before = AdventureText(*state);
        // Each chooser entry pairs an answer with a level: "Play" with 2 is why the first level
        // shown is 2.
        screens.chooser = {{Command("Play"), 2}};
        // A true second flag cancels the choice, as the cancelled-mode test shows; the first true
        // leads to the timed mode that the hook expects.
        screens.modes = {{true, false}};
        // The hook runs for every screen call name, so both checks are made on each call.
        screens.onCall = [this](const std::string& call) {
            if (call == "adventure") {
                const GameStateAdventure& adventure = state->GetAdventure();
                shownLevels.push_back(adventure.GetMainRecord().level);
                EXPECT_FALSE(adventure.IsMinigameActive());
                // The filled progress plays zen; the level plays as chosen.
                EXPECT_TRUE(adventure.IsTimedMode());
                EXPECT_TRUE(state->GetStatistics().IsFreeplay());
                EXPECT_TRUE(screens.adventureFreeplay);
                shownAccounts.push_back(state->GetBonusAccount(GameMode::Adventure).GetAccount());
            }
            // An empty closeAt matches none of the recorded call names, so the run ends only
            // through the screens' own answers.
            if (call == closeAt) {
                screens.running = false;
            }
        };
    }

    // The adventure is as before freeplay, and nothing is in freeplay any more.
    void ExpectAdventureBack() const {
        EXPECT_EQ(AdventureText(*state), before);
        EXPECT_FALSE(state->GetStatistics().IsFreeplay());
        EXPECT_FALSE(screens.adventureFreeplay);
        EXPECT_FALSE(game->IsInFreeplay());
    }

    std::string before;
    // Name of the screen call at which the hook ends the run; empty for no such call.
    std::string closeAt;
    // Level of the main record at each "adventure" call, in order.
    std::vector<int32_t> shownLevels;
    // Bonus account of the adventure mode at each "adventure" call.
    std::vector<int64_t> shownAccounts;
};

// Each case lists the adventure screen's exit codes in order; for example {4, 1} opens the
// instructions, returns to the level and then leaves for the main menu.
TEST_F(FreeplayTest, EveryWayOutOfAFreeplayLevelGivesTheAdventureBack) {
    struct Case {
        std::string name;
        std::vector<int32_t> exitCodes;
        std::string closeAt;
        std::vector<kol::ModalResult> instructions;
    };
    const std::vector<Case> cases = {
        {"solved or left", {0}, "", {}},
        {"main menu", {1}, "", {}},
        {"credits", {5}, "", {}},
        {"tell a friend", {6}, "", {}},
        {"support page", {7}, "", {}},
        {"privacy page", {8}, "", {}},
        {"terms page", {9}, "", {}},
        {"program closed", {10}, "", {}},
        {"window closed in the level", {0}, "adventure", {}},
        {"instructions and back", {4, 1}, "", {}},
        {"window closed in the instructions", {4}, "instructions", {}},
        {"instructions left without the level", {4}, "", {Command(kDropPending)}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The fixture is shared across cases, so every script and the running flag are set again
        // before each fresh game.
        screens.calls.clear();
        screens.running = true;
        screens.chooser = {{Command("Play"), 2}};
        screens.modes = {{true, false}};
        screens.adventure = {entry.exitCodes.begin(), entry.exitCodes.end()};
        screens.instructions = {entry.instructions.begin(), entry.instructions.end()};
        closeAt = entry.closeAt;
        OmbrionGame& root = NewGame();
        root.RunLoop(kActionFreeplay);
        // EndRun comes after the loop so that the final save is part of what is checked.
        root.EndRun();
        ExpectAdventureBack();
        // The saved level must equal the in-memory one, so the save never stored the freeplay
        // level 2 as the adventure.
        EXPECT_EQ(LoadSaved()->GetAdventure().GetMainRecord().level,
                  state->GetAdventure().GetMainRecord().level);
    }
}

TEST_F(FreeplayTest, TheInstructionsFromAFreeplayLevelReturnToTheSameLevel) {
    // The instructions code is followed by a finished level, so the level must show a second time
    // after the instructions.
    screens.adventure = {kGameScreenInstructions, kAdventureLevelDone};
    screens.chooser = {{Command("Play"), 2}, {Command("Back"), 0}};
    game->RunLoop(kActionFreeplay);

    // The level is prepared and freeplay switched on only once: the return from the instructions
    // shows the same level again without a new mode question, and freeplay goes off only after the
    // level's last show.
    EXPECT_THAT(screens.calls,
                ElementsAre("chooser opened", "chooser", "mode question", "adventure prepared", "freeplay on",
                            "adventure", "chooser closed", "instructions", "adventure", "freeplay off",
                            "chooser opened", "chooser", "chooser closed", "menu"));
    EXPECT_THAT(shownLevels, ElementsAre(2, 2));
    ExpectAdventureBack();
}

TEST_F(FreeplayTest, ALevelLeftTowardsTheMapReturnsToTheChooser) {
    // Two finished levels, each followed by a new pick in the chooser, each with its own mode
    // answer.
    screens.adventure = {kAdventureLevelDone, kAdventureLevelDone};
    screens.chooser = {{Command("Play"), 2}, {Command("Play"), 1}, {Command("Back"), 0}};
    screens.modes = {{true, false}, {true, false}};
    // RunFreeplay alone returns the main menu code once the chooser answers Back.
    EXPECT_EQ(game->RunFreeplay(), kActionMainMenu);
    EXPECT_THAT(shownLevels, ElementsAre(2, 1));
    ExpectAdventureBack();
}

TEST_F(FreeplayTest, ACancelledModeChoiceReturnsToTheChooserWithNothingTouched) {
    // The second flag true cancels the mode choice.
    screens.modes = {{true, true}};
    const GameStateStatistics::Saved statistics = state->GetStatistics().Capture();
    // The cancelled level returns the freeplay code, so the loop shows the chooser again.
    EXPECT_EQ(game->RunFreeplayLevel(2), kActionFreeplay);
    EXPECT_THAT(screens.calls, ElementsAre("mode question"));
    EXPECT_EQ(AdventureText(*state), before);
    EXPECT_FALSE(state->GetStatistics().IsFreeplay());
    // A cancelled choice must not count a game played.
    EXPECT_EQ(state->GetStatistics().Capture().totalGamesPlayed, statistics.totalGamesPlayed);
    EXPECT_FALSE(game->IsInFreeplay());
}

TEST_F(FreeplayTest, ASuspendedWindowDoesNotSaveAFreeplayLevel) {
    const auto window = kol::MakeRef<kol::testing::TestWindow>();
    window->renderingSuspended = true;
    // Sixty seconds of game time are well past what a suspended window otherwise needs to save.
    state->AddGameTime(60.0f);
    screens.adventure = {kGameScreenMainMenu};
    // This hook replaces the fixture's, so the freeplay checks are not made here; it only
    // minimizes during the level.
    screens.onCall = [&](const std::string& call) {
        if (call == "adventure") {
            game->OnMinimizeChanged(window.Get());
        }
    };
    game->RunFreeplayLevel(2);
    // A minimize while the freeplay level shows saves nothing.
    EXPECT_FALSE(HasSave());
    // After the level ends, the same minimize does save, and the save holds the adventure as it
    // was before freeplay.
    game->OnMinimizeChanged(window.Get());
    EXPECT_EQ(AdventureText(*LoadSaved()), before);
}

TEST_F(FreeplayTest, AFreeplayLevelStartsWithItsOwnAccount) {
    // The test tuning's freeplay account: 50 + 25 per level.
    const std::vector<std::pair<int32_t, int64_t>> cases = {{0, 50}, {1, 75}, {4, 150}};
    for (const auto& [level, amount] : cases) {
        SCOPED_TRACE(level);
        shownAccounts.clear();
        screens.modes = {{true, false}};
        screens.adventure = {kGameScreenMainMenu};
        // A fresh game per case, so each level's account is the first one shown.
        EXPECT_EQ(NewGame().RunFreeplayLevel(level), kActionMainMenu);
        EXPECT_THAT(shownAccounts, ElementsAre(amount));
        ExpectAdventureBack();
    }
}

}  // namespace
}  // namespace Ombrion::testing
