/*
 * Tests of the game root's flow. They cover the action code each main menu and settings command
 * returns, and how each level screen's exit code picks the next action and the pending action a
 * side trip comes back to. They also cover the loop that runs each code's runner until it quits,
 * and the screen stylers registered while a game lives. Scripts stand in for the screens' answers,
 * and each test compares the recorded call names. Most cases build a fresh root with NewGame, so
 * pending actions and scripts left by one case do not reach the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/screens/ScreenStyler.h"
#include "game/modes/GameScreen.h"
#include "game/modes/TournamentScreen.h"
#include "game/shell/tests/OmbrionGameTest.h"
#include "game/ui/BackgroundScreenStyler.h"

// The game root's flow: the main menu and the settings, the level screens'
// exit codes, the loop that runs each code's runner, and the stylers it
// registers while it lives.
namespace Ombrion::testing {
namespace {

using ::testing::ElementsAre;

// ---------------------------------------------------------------------------
// The main menu and the settings

TEST_F(OmbrionGameTest, EveryMainMenuCommandLeadsToItsCode) {
    struct Case {
        kol::ModalResult result;
        int32_t next;
        std::vector<std::string> after;
    };
    // Commands that only show something (cheat input, records, rating, info pages) run inside the
    // menu and return the main menu. The others return the code that the loop runs next.
    const std::vector<Case> cases = {
        {Command("Exit"), kActionQuit, {}},
        {Command("Adventure"), kActionConstruction, {}},
        {Command("Tournament"), kActionTournament, {}},
        {Command("Freeplay"), kActionFreeplay, {}},
        {Command("Settings"), kActionSettings, {}},
        {Command("Credits"), kActionCredits, {}},
        {Command("Instructions"), kActionInstructions, {}},
        {Command("TellAFriend"), kActionTellAFriend, {}},
        {Command("Cheat"), kActionMainMenu, {"cheat input"}},
        {Command("Records"), kActionMainMenu, {"records"}},
        {Command("RateGame"), kActionMainMenu, {"rate game"}},
        {Command(kDropPending), kActionMainMenu, {}},
        {Command("NewsLetter"), kActionMainMenu, {"info page NewsLetter"}},
        {Command("Feedback"), kActionMainMenu, {"info page Feedback"}},
        {Command("exit"), kActionMainMenu, {}},
        {Command("Somewhere"), kActionMainMenu, {}},
        // The player confirmed leaving the game.
        {kol::ModalResult{}, kActionQuit, {}},
        {kol::ModalResult{kol::ModalResult::kOk, "Adventure"}, kActionMainMenu, {}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.result.text);
        screens.calls.clear();
        screens.menu = {entry.result};
        EXPECT_EQ(NewGame().RunMainMenu(), entry.next);
        std::vector<std::string> expected{"menu"};
        expected.insert(expected.end(), entry.after.begin(), entry.after.end());
        EXPECT_EQ(screens.calls, expected);
    }
}

TEST_F(OmbrionGameTest, AMenuLeftByTheWindowsCloseQuitsWhateverItAnswers) {
    screens.menu = {Command("Adventure")};
    screens.onCall = [this](const std::string& call) {
        if (call == "menu") {
            // The window closes while the menu shows, so the answer "Adventure" is ignored and the
            // game quits.
            screens.running = false;
        }
    };
    EXPECT_EQ(game->RunMainMenu(), kActionQuit);
}

TEST_F(OmbrionGameTest, EverySettingsCommandLeadsToItsCode) {
    struct Case {
        std::string command;
        int32_t next;
        std::vector<std::string> after;
        int32_t pendingAfter;
    };
    // Only kDropPending clears the pending level. Every other command keeps the way back to the
    // adventure level, even the side trips that return their own codes.
    const std::vector<Case> cases = {
        {"Feedback", kActionMainMenu, {"info page Feedback"}, kActionAdventureLevel},
        {"Review", kActionMainMenu, {"rate game"}, kActionAdventureLevel},
        {"Support", kActionSupportPage, {}, kActionAdventureLevel},
        {"Credits", kActionCredits, {}, kActionAdventureLevel},
        {"TellAFriend", kActionTellAFriend, {}, kActionAdventureLevel},
        {"Privacy", kActionPrivacyPage, {}, kActionAdventureLevel},
        {"TermsOfUse", kActionTermsPage, {}, kActionAdventureLevel},
        {kDropPending, kActionMainMenu, {}, kActionMainMenu},
        {"Back", kActionMainMenu, {}, kActionAdventureLevel},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.command);
        screens.calls.clear();
        screens.settings = {Command(entry.command)};
        OmbrionGame& root = NewGame();
        root.SetPendingAction(kActionAdventureLevel);
        EXPECT_EQ(root.RunSettings(), entry.next);
        std::vector<std::string> expected{"settings"};
        expected.insert(expected.end(), entry.after.begin(), entry.after.end());
        EXPECT_EQ(screens.calls, expected);
        EXPECT_EQ(root.GetPendingAction(), entry.pendingAfter);
    }
}

// ---------------------------------------------------------------------------
// The level screens' exit codes

TEST_F(OmbrionGameTest, EveryAdventureExitCodeLeadsToItsCodeAndSideTripsComeBack) {
    struct Case {
        int32_t exitCode;
        int32_t next;
        int32_t pending;
    };
    // Codes 4 to 9 are side trips that set the level as pending, so the loop returns to it. Every
    // other code, known or not, clears the pending action; only 0 leads to the construction.
    const std::vector<Case> cases = {
        {0, kActionConstruction, kActionMainMenu},      {1, kActionMainMenu, kActionMainMenu},
        {2, kActionMainMenu, kActionMainMenu},          {4, kActionInstructions, kActionAdventureLevel},
        {5, kActionCredits, kActionAdventureLevel},     {6, kActionTellAFriend, kActionAdventureLevel},
        {7, kActionSupportPage, kActionAdventureLevel}, {8, kActionPrivacyPage, kActionAdventureLevel},
        {9, kActionTermsPage, kActionAdventureLevel},   {10, kActionMainMenu, kActionMainMenu},
        {11, kActionMainMenu, kActionMainMenu},         {-3, kActionMainMenu, kActionMainMenu},
    };
    // A minigame level maps every exit code exactly as a main level does.
    for (const bool minigame : {false, true}) {
        for (const Case& entry : cases) {
            SCOPED_TRACE(std::to_string(entry.exitCode) + (minigame ? " minigame" : ""));
            screens.calls.clear();
            screens.adventure = {entry.exitCode};
            OmbrionGame& root = NewGame();
            EXPECT_EQ(root.RunAdventureLevel(minigame), entry.next);
            EXPECT_EQ(root.GetPendingAction(), entry.pending);
            EXPECT_THAT(screens.calls, ElementsAre("adventure prepared with tools", "adventure"));
        }
    }
}

TEST_F(OmbrionGameTest, AMinigameRunsOnlyWhileItsScreenShowsAndTheProgressIsSavedAfterIt) {
    bool activeWhileShown = false;
    int32_t levelWhileShown = -1;
    screens.onCall = [&](const std::string& call) {
        if (call == "adventure") {
            activeWhileShown = state->GetAdventure().IsMinigameActive();
            // While it shows, the minigame's statistics go under the index equal to the level
            // count.
            levelWhileShown = state->GetAdventure().GetStatisticsLevelIndex();
            // No save is made while the minigame screen shows; the save comes after it.
            EXPECT_FALSE(HasSave());
        }
    };
    screens.adventure = {0};
    game->RunAdventureLevel(true);

    EXPECT_TRUE(activeWhileShown);
    EXPECT_EQ(levelWhileShown, state->GetLevelCount());
    EXPECT_FALSE(state->GetAdventure().IsMinigameActive());
    EXPECT_TRUE(HasSave());
}

// A progress saved while a minigame ran (its screen saves after a lost
// round) loads with the minigame running; the construction's Play still
// leads to the main level, and the minigame is played again only through
// its blueprint button.
TEST_F(OmbrionGameTest, PlayLeadsToTheMainLevelAfterAMinigameWasLostAndTheProgressLoaded) {
    GameStateAdventure& adventure = state->GetAdventure();
    // Level 2 with a minigame whose time is up, saved and loaded back, stands for a minigame round
    // that was lost.
    adventure.StartLevel(2);
    adventure.SetMinigameActive(true);
    adventure.StartMinigame(0);
    adventure.SetElapsedTime(adventure.GetTimeLimit() + 1.0f);
    ASSERT_TRUE(adventure.IsTimeUp());
    ASSERT_TRUE(state->SaveToProfile());
    state = LoadSaved();
    ASSERT_TRUE(state->GetAdventure().IsMinigameActive()) << "the save holds the lost minigame";

    std::vector<bool> minigameWhileShown;
    screens.onCall = [&](const std::string& call) {
        if (call == "adventure") {
            minigameWhileShown.push_back(state->GetAdventure().IsMinigameActive());
        }
    };
    // "Play" must show the main level without the minigame; "GetBlueprint" on the next
    // construction shows the minigame.
    screens.construction = {Command("Play"), Command("GetBlueprint")};
    screens.adventure = {kGameScreenMainMenu, kGameScreenMainMenu};
    screens.menu = {Command("Adventure")};
    NewGame().RunLoop(kActionConstruction);
    EXPECT_THAT(minigameWhileShown, ElementsAre(false, true));
    // The minigame leaves the main record at level 2.
    EXPECT_EQ(state->GetAdventure().GetMainRecord().level, 2);
}

TEST_F(OmbrionGameTest, EveryTournamentExitCodeLeadsToItsCodeAndSideTripsComeBack) {
    struct Case {
        int32_t exitCode;
        int32_t next;
        int32_t pending;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> shown{"tournament"};
    // Code 2 shows the records inside the tournament runner, and code 11 plays the tournament
    // again with nothing pending. Codes 4 to 9 are side trips that come back to the tournament.
    const std::vector<Case> cases = {
        {0, kActionMainMenu, kActionMainMenu, shown},
        {1, kActionMainMenu, kActionMainMenu, shown},
        {2, kActionMainMenu, kActionMainMenu, {"tournament", "records"}},
        {4, kActionInstructions, kActionTournament, shown},
        {5, kActionCredits, kActionTournament, shown},
        {6, kActionTellAFriend, kActionTournament, shown},
        {7, kActionSupportPage, kActionTournament, shown},
        {8, kActionPrivacyPage, kActionTournament, shown},
        {9, kActionTermsPage, kActionTournament, shown},
        {10, kActionMainMenu, kActionMainMenu, shown},
        {11, kActionTournament, kActionMainMenu, shown},
        {12, kActionMainMenu, kActionMainMenu, shown},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.exitCode);
        screens.calls.clear();
        screens.tournament = {entry.exitCode};
        OmbrionGame& root = NewGame();
        EXPECT_EQ(root.RunTournament(), entry.next);
        EXPECT_EQ(root.GetPendingAction(), entry.pending);
        EXPECT_EQ(screens.calls, entry.calls);
    }
    // The tournament runs leave a save behind.
    EXPECT_TRUE(HasSave());
}

TEST_F(OmbrionGameTest, TheConstructionLeadsToTheLevelOrTheMinigame) {
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"Play", kActionAdventureLevel},
        {"GetBlueprint", kActionMinigame},
        {"Menu", kActionMainMenu},
        {"play", kActionMainMenu},
    };
    for (const auto& [command, next] : cases) {
        SCOPED_TRACE(command);
        screens.construction = {Command(command)};
        EXPECT_EQ(NewGame().RunConstruction(), next);
    }
}

// ---------------------------------------------------------------------------
// The loop

TEST_F(OmbrionGameTest, EachCodeRunsItsRunnerAndOthersShowTheMainMenu) {
    struct Case {
        int32_t code;
        std::vector<std::string> calls;
    };
    // Each run ends in the main menu, which quits when it is left unanswered.
    const std::vector<Case> cases = {
        {kActionMainMenu, {"menu"}},
        {kActionAdventureLevel, {"adventure prepared with tools", "adventure", "menu"}},
        {kActionConstruction, {"mode question once", "construction", "menu"}},
        {kActionMinigame, {"adventure prepared with tools", "adventure", "menu"}},
        {kActionTournament, {"tournament", "menu"}},
        {kActionFreeplay, {"chooser opened", "chooser", "chooser closed", "menu"}},
        // Nothing to resume without a freeplay level.
        {kActionFreeplayResume, {"menu"}},
        {kActionSettings, {"settings", "menu"}},
        {kActionCredits, {"credits", "menu"}},
        {kActionTellAFriend, {"menu"}},
        {kActionSupportPage, {"external page support", "menu"}},
        {kActionPrivacyPage, {"external page privacy", "menu"}},
        {kActionTermsPage, {"external page terms", "menu"}},
        {kActionInstructions, {"instructions", "menu"}},
        {kActionRecords, {"records", "menu"}},
        {kActionQuit, {}},
        {-1, {"menu"}},
        {16, {"menu"}},
        {1000, {"menu"}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.code);
        screens.calls.clear();
        screens.running = true;
        NewGame().RunLoop(entry.code);
        EXPECT_EQ(screens.calls, entry.calls);
        // Every run ends with the running flag cleared, quit code included.
        EXPECT_FALSE(screens.running);
    }
}

TEST_F(OmbrionGameTest, ASideTripFromALevelGoesBackToTheLevel) {
    // Credits and instructions each come back to a freshly prepared level; exit code 0 then leads
    // to the construction, and its "Menu" leads to the main menu.
    screens.adventure = {kGameScreenCredits, kGameScreenInstructions, 0};
    screens.construction = {Command("Menu")};
    game->RunLoop(kActionAdventureLevel);
    EXPECT_THAT(screens.calls, ElementsAre("adventure prepared with tools", "adventure", "credits",
                                           "adventure prepared with tools", "adventure", "instructions",
                                           "adventure prepared with tools", "adventure", "mode question once",
                                           "construction", "menu"));
}

// The records' one way out is their "Main menu" button (or Escape): no new
// run of the tournament starts behind it.
TEST_F(OmbrionGameTest, ATournamentPlayedAgainAndItsRecordsLeadToTheMainMenu) {
    // The won tournament is played again; the records then lead to the main menu, from which
    // "Tournament" starts one more run.
    screens.tournament = {kTournamentLevelWon, kTournamentRecords};
    screens.menu = {Command("Tournament")};
    game->RunLoop(kActionTournament);
    EXPECT_THAT(screens.calls,
                ElementsAre("tournament", "tournament", "records", "menu", "tournament", "menu"));
}

TEST_F(OmbrionGameTest, AClearedRunningFlagEndsTheLoopAfterTheRunnerReturns) {
    screens.adventure = {kGameScreenCredits};
    screens.onCall = [this](const std::string& call) {
        if (call == "credits") {
            // The flag is cleared during the credits, so the loop ends without going back to the
            // pending level.
            screens.running = false;
        }
    };
    game->RunLoop(kActionAdventureLevel);
    EXPECT_THAT(screens.calls, ElementsAre("adventure prepared with tools", "adventure", "credits"));
}

TEST_F(OmbrionGameTest, TheInstructionsMayDropTheWayBackToTheLevel) {
    screens.adventure = {kGameScreenInstructions};
    // Dropping the pending level from the instructions sends the loop to the main menu instead of
    // the level.
    screens.instructions = {Command(kDropPending)};
    game->RunLoop(kActionAdventureLevel);
    EXPECT_THAT(screens.calls,
                ElementsAre("adventure prepared with tools", "adventure", "instructions", "menu"));
}

// The game's stylers serve the screens while a game lives; a second game in
// the same process registers its own, not the first one's.
TEST_F(OmbrionGameTest, TheScreenStylersAreRegisteredWhileTheGameLives) {
    kol::ScreenStylerRegistry& registry = *kol::ScreenStylerRegistry::GetInstance();
    const kol::RefCounterPtr<kol::ScreenStylerFactory> first = registry.Find(kBackgroundStylerName);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(registry.Find(kTutorialBackgroundStylerName), nullptr);

    // Destroying the game removes both stylers from the process-wide registry.
    game.reset();
    EXPECT_EQ(registry.Find(kBackgroundStylerName), nullptr);
    EXPECT_EQ(registry.Find(kTutorialBackgroundStylerName), nullptr);

    NewGame();
    const kol::RefCounterPtr<kol::ScreenStylerFactory> second = registry.Find(kBackgroundStylerName);
    ASSERT_NE(second, nullptr);
    // The second game's factory is a different object from the first one's.
    EXPECT_NE(second.Get(), first.Get());
}

}  // namespace
}  // namespace Ombrion::testing
