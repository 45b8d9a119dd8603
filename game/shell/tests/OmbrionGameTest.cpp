#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/app/PlayerDataFile.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/screens/ScreenStyler.h"
#include "engine/stdscreens/TModalScreen.h"
#include "game/modes/AdventureScreen.h"
#include "game/modes/GameScreen.h"
#include "game/modes/TournamentScreen.h"
#include "game/shell/OmbrionGame.h"
#include "game/shell/tests/RecordingFlowScreens.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateStatistics.h"
#include "game/state/testing/TestGameState.h"
#include "game/ui/BackgroundScreenStyler.h"

namespace Ombrion::testing {
namespace {

using ::testing::ElementsAre;

kol::ModalResult Command(const std::string& text) {
    return kol::ModalResult::MakeCommand(text);
}

const std::string kDropPending = kol::TModalScreen::kCloseNotification;

// The saved text of the adventure and of its account, to tell whether either changed.
std::string AdventureText(const GameState& state) {
    const kol::RefCounterPtr<kol::XmlNode> adventure = kol::XmlFactory::CreateDocument("Adventure");
    state.GetAdventure().SaveToXml(*adventure);
    const kol::RefCounterPtr<kol::XmlNode> account = kol::XmlFactory::CreateDocument("BonusAccount");
    state.GetBonusAccount(GameMode::Adventure).SaveToXml(*account);
    return PrintDocument(*adventure) + PrintDocument(*account);
}

// An active player whose saves lie in a temporary folder, a progress over
// the test tuning, and the game root over the recording screens.
class OmbrionGameTest : public ::testing::Test {
protected:
    OmbrionGameTest() {
        anna = players.CreatePlayer("Anna");
        players.SetActivePlayer(anna);
        std::filesystem::create_directories(kol::GetPlayerFolderPath(*anna));
    }
    ~OmbrionGameTest() override {
        game.reset();
        state.Reset();
        kol::ResetFrameworkSingletons();
    }

    kol::PlayerManager& OpenPlayers() {
        environment.Set("HOME", folder.Path().c_str());
        environment.Set("XDG_DATA_HOME", folder.File("data").c_str());
        kol::ApplicationDataStorage::GetInstance()->SetLocation(folder.File("storage"));
        return *kol::PlayerManager::GetInstance();
    }

    // The progress as the active player's newest save holds it.
    kol::RefCounterPtr<GameState> LoadSaved() const {
        kol::RefCounterPtr<GameState> saved = MakeTestGameState(tuning);
        saved->LoadFromProfile();
        return saved;
    }

    bool HasSave() const { return std::filesystem::exists(kol::GetPlayerDataFilePath("save_actual", *anna)); }

    // A new game root over the same screens and progress.
    OmbrionGame& NewGame() {
        game = std::make_unique<OmbrionGame>(screens, state);
        return *game;
    }

    kol::testing::TemporaryFolder folder;
    kol::testing::ScopedEnvironment environment;
    kol::PlayerManager& players = OpenPlayers();
    kol::RefCounterPtr<kol::Player> anna;
    kol::RefCounterPtr<GameStateTuning> tuning = MakeTestTuning();
    kol::RefCounterPtr<GameState> state = MakeTestGameState(tuning);
    RecordingFlowScreens screens;
    std::unique_ptr<OmbrionGame> game = std::make_unique<OmbrionGame>(screens, state);
};

// ---------------------------------------------------------------------------
// The main menu and the settings

TEST_F(OmbrionGameTest, EveryMainMenuCommandLeadsToItsCode) {
    struct Case {
        kol::ModalResult result;
        int32_t next;
        std::vector<std::string> after;
    };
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
    const std::vector<Case> cases = {
        {0, kActionConstruction, kActionMainMenu},      {1, kActionMainMenu, kActionMainMenu},
        {2, kActionMainMenu, kActionMainMenu},          {4, kActionInstructions, kActionAdventureLevel},
        {5, kActionCredits, kActionAdventureLevel},     {6, kActionTellAFriend, kActionAdventureLevel},
        {7, kActionSupportPage, kActionAdventureLevel}, {8, kActionPrivacyPage, kActionAdventureLevel},
        {9, kActionTermsPage, kActionAdventureLevel},   {10, kActionMainMenu, kActionMainMenu},
        {11, kActionMainMenu, kActionMainMenu},         {-3, kActionMainMenu, kActionMainMenu},
    };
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
            levelWhileShown = state->GetAdventure().GetStatisticsLevelIndex();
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

TEST_F(OmbrionGameTest, EveryTournamentExitCodeLeadsToItsCodeAndSideTripsComeBack) {
    struct Case {
        int32_t exitCode;
        int32_t next;
        int32_t pending;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> shown{"tournament"};
    const std::vector<Case> cases = {
        {0, kActionMainMenu, kActionMainMenu, shown},
        {1, kActionMainMenu, kActionMainMenu, shown},
        {2, kActionMainMenu, kActionTournament, {"tournament", "records"}},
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
        EXPECT_FALSE(screens.running);
    }
}

TEST_F(OmbrionGameTest, ASideTripFromALevelGoesBackToTheLevel) {
    screens.adventure = {kGameScreenCredits, kGameScreenInstructions, 0};
    screens.construction = {Command("Menu")};
    game->RunLoop(kActionAdventureLevel);
    EXPECT_THAT(screens.calls, ElementsAre("adventure prepared with tools", "adventure", "credits",
                                           "adventure prepared with tools", "adventure", "instructions",
                                           "adventure prepared with tools", "adventure", "mode question once",
                                           "construction", "menu"));
}

TEST_F(OmbrionGameTest, ATournamentPlayedAgainAndItsRecordsNeedNoMainMenu) {
    screens.tournament = {kTournamentLevelWon, kTournamentRecords, kGameScreenMainMenu};
    game->RunLoop(kActionTournament);
    EXPECT_THAT(screens.calls, ElementsAre("tournament", "tournament", "records", "tournament", "menu"));
}

TEST_F(OmbrionGameTest, AClearedRunningFlagEndsTheLoopAfterTheRunnerReturns) {
    screens.adventure = {kGameScreenCredits};
    screens.onCall = [this](const std::string& call) {
        if (call == "credits") {
            screens.running = false;
        }
    };
    game->RunLoop(kActionAdventureLevel);
    EXPECT_THAT(screens.calls, ElementsAre("adventure prepared with tools", "adventure", "credits"));
}

TEST_F(OmbrionGameTest, TheInstructionsMayDropTheWayBackToTheLevel) {
    screens.adventure = {kGameScreenInstructions};
    screens.instructions = {Command(kDropPending)};
    game->RunLoop(kActionAdventureLevel);
    EXPECT_THAT(screens.calls,
                ElementsAre("adventure prepared with tools", "adventure", "instructions", "menu"));
}

// ---------------------------------------------------------------------------
// Freeplay

class FreeplayTest : public OmbrionGameTest {
protected:
    FreeplayTest() {
        FillEveryPart(*state);
        state->GetStatistics().SetFreeplay(false);
        before = AdventureText(*state);
        screens.chooser = {{Command("Play"), 2}};
        screens.modes = {{true, false}};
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
    std::string closeAt;
    std::vector<int32_t> shownLevels;
    std::vector<int64_t> shownAccounts;
};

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
        screens.calls.clear();
        screens.running = true;
        screens.chooser = {{Command("Play"), 2}};
        screens.modes = {{true, false}};
        screens.adventure = {entry.exitCodes.begin(), entry.exitCodes.end()};
        screens.instructions = {entry.instructions.begin(), entry.instructions.end()};
        closeAt = entry.closeAt;
        OmbrionGame& root = NewGame();
        root.RunLoop(kActionFreeplay);
        root.EndRun();
        ExpectAdventureBack();
        EXPECT_EQ(LoadSaved()->GetAdventure().GetMainRecord().level,
                  state->GetAdventure().GetMainRecord().level);
    }
}

TEST_F(FreeplayTest, TheInstructionsFromAFreeplayLevelReturnToTheSameLevel) {
    screens.adventure = {kGameScreenInstructions, kAdventureLevelDone};
    screens.chooser = {{Command("Play"), 2}, {Command("Back"), 0}};
    game->RunLoop(kActionFreeplay);

    EXPECT_THAT(screens.calls,
                ElementsAre("chooser opened", "chooser", "mode question", "adventure prepared", "freeplay on",
                            "adventure", "chooser closed", "instructions", "adventure", "freeplay off",
                            "chooser opened", "chooser", "chooser closed", "menu"));
    EXPECT_THAT(shownLevels, ElementsAre(2, 2));
    ExpectAdventureBack();
}

TEST_F(FreeplayTest, ALevelLeftTowardsTheMapReturnsToTheChooser) {
    screens.adventure = {kAdventureLevelDone, kAdventureLevelDone};
    screens.chooser = {{Command("Play"), 2}, {Command("Play"), 1}, {Command("Back"), 0}};
    screens.modes = {{true, false}, {true, false}};
    EXPECT_EQ(game->RunFreeplay(), kActionMainMenu);
    EXPECT_THAT(shownLevels, ElementsAre(2, 1));
    ExpectAdventureBack();
}

TEST_F(FreeplayTest, ACancelledModeChoiceReturnsToTheChooserWithNothingTouched) {
    screens.modes = {{true, true}};
    const GameStateStatistics::Saved statistics = state->GetStatistics().Capture();
    EXPECT_EQ(game->RunFreeplayLevel(2), kActionFreeplay);
    EXPECT_THAT(screens.calls, ElementsAre("mode question"));
    EXPECT_EQ(AdventureText(*state), before);
    EXPECT_FALSE(state->GetStatistics().IsFreeplay());
    EXPECT_EQ(state->GetStatistics().Capture().totalGamesPlayed, statistics.totalGamesPlayed);
    EXPECT_FALSE(game->IsInFreeplay());
}

TEST_F(FreeplayTest, ASuspendedWindowDoesNotSaveAFreeplayLevel) {
    const auto window = kol::MakeRef<kol::testing::TestWindow>();
    window->renderingSuspended = true;
    state->AddGameTime(60.0f);
    screens.adventure = {kGameScreenMainMenu};
    screens.onCall = [&](const std::string& call) {
        if (call == "adventure") {
            game->OnMinimizeChanged(window.Get());
        }
    };
    game->RunFreeplayLevel(2);
    EXPECT_FALSE(HasSave());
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
        EXPECT_EQ(NewGame().RunFreeplayLevel(level), kActionMainMenu);
        EXPECT_THAT(shownAccounts, ElementsAre(amount));
        ExpectAdventureBack();
    }
}

// ---------------------------------------------------------------------------
// Players, loading and the end of the run

TEST_F(OmbrionGameTest, WithoutAPlayerWhoDeclinesEveryEntryReturnsToTheMenu) {
    players.SetActivePlayer(players.GetDefaultPlayer());
    struct Case {
        std::string name;
        int32_t (OmbrionGame::*runner)();
    };
    const std::vector<Case> cases = {{"construction", &OmbrionGame::RunConstruction},
                                     {"tournament", &OmbrionGame::RunTournament},
                                     {"freeplay", &OmbrionGame::RunFreeplay}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        screens.calls.clear();
        OmbrionGame& root = NewGame();
        EXPECT_EQ((root.*entry.runner)(), kActionMainMenu);
        EXPECT_THAT(screens.calls, ElementsAre("player choice"));
    }
}

TEST_F(OmbrionGameTest, APlayerMadeAtTheEntryGetsTheirProgressLoadedAndChecked) {
    players.SetActivePlayer(players.GetDefaultPlayer());
    FillEveryPart(*state);
    state->SetTutorialDisabled(true);
    screens.players = {true};
    screens.onCall = [this](const std::string& call) {
        if (call == "player choice") {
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
    std::filesystem::create_directories(kol::GetPlayerFolderPath(*bert));
    players.SetActivePlayer(bert);
    state->GetAdventure().SetStonesCount(9);
    state->SetTutorialDisabled(true);
    ASSERT_TRUE(state->SaveToProfile());
    players.SetActivePlayer(anna);
    state->Reset();

    screens.menu = {Command("ChangePlayer")};
    screens.onCall = [&](const std::string& call) {
        if (call == "menu") {
            players.SetActivePlayer(bert);
        }
    };
    EXPECT_EQ(game->RunMainMenu(), kActionMainMenu);
    EXPECT_THAT(screens.calls, ElementsAre("menu"));
    EXPECT_EQ(state->GetAdventure().GetStonesCount(), 9);
    EXPECT_TRUE(state->IsTutorialDisabled());
    EXPECT_EQ(state->GetProperty(OmbrionGame::kTutorialCheckedProperty), "");

    // Both wait for Bert's next adventure, and come only once.
    screens.calls.clear();
    screens.construction = {Command("Menu"), Command("Menu")};
    game->RunConstruction();
    EXPECT_FALSE(state->IsTutorialDisabled());
    state->SetTutorialDisabled(true);
    game->RunConstruction();
    EXPECT_TRUE(state->IsTutorialDisabled());
    EXPECT_THAT(screens.calls,
                ElementsAre("mode question once", "construction", "mode question once", "construction"));
}

TEST_F(OmbrionGameTest, TheTutorialIsSwitchedOnOncePerPlayer) {
    state->SetTutorialDisabled(true);
    game->EnsureTutorialChecked();
    EXPECT_FALSE(state->IsTutorialDisabled());
    EXPECT_EQ(state->GetProperty(OmbrionGame::kTutorialCheckedProperty), "true");

    state->SetTutorialDisabled(true);
    game->EnsureTutorialChecked();
    EXPECT_TRUE(state->IsTutorialDisabled());
}

TEST_F(OmbrionGameTest, AProgressThatCannotBeLoadedIsReportedOnceAndStartsAfresh) {
    FillEveryPart(*state);
    kol::testing::WriteFileText(kol::GetPlayerDataFilePath("save_actual", *anna), "<GameState><Adventure>");
    state->SetTutorialDisabled(true);

    game->LoadGameState(false, false);

    EXPECT_THAT(screens.calls, ElementsAre("attention Errors/GameStateLoad"));
    EXPECT_EQ(state->GetAdventure().GetStonesCount(), 0);
    EXPECT_TRUE(state->GetProperties().empty());
    // The fresh progress gets the tutorial at the first check.
    game->EnsureTutorialChecked();
    EXPECT_FALSE(state->IsTutorialDisabled());
}

TEST_F(OmbrionGameTest, AProgressThatLoadsIsTakenWithoutAMessage) {
    state->GetAdventure().SetStonesCount(4);
    ASSERT_TRUE(state->SaveToProfile());
    state->Reset();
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
        state->Reset();
        state->GetAdventure().SetStonesCount(3);
        const std::string before = AdventureText(*state);
        state->GetStatistics().AddPlayTime(42.0f);
        screens.running = true;
        screens.menu = {Command("Exit")};
        screens.chooser = {{Command("Play"), 1}};
        screens.modes = {{true, false}};
        screens.adventure = {kGameScreenInstructions};
        screens.onCall = [&](const std::string& call) {
            if (call == entry.closeAt) {
                screens.running = false;
            }
        };
        OmbrionGame& root = NewGame();
        root.RunLoop(entry.code);
        root.EndRun();

        EXPECT_EQ(screens.calls.back(), "screens released");
        EXPECT_FLOAT_EQ(state->GetStatistics().GetPeriodTime(), 0.0f);
        const kol::RefCounterPtr<GameState> saved = LoadSaved();
        EXPECT_FLOAT_EQ(saved->GetStatistics().GetValues().lastPlayTime, 42.0f);
        EXPECT_EQ(AdventureText(*saved), before);
        EXPECT_FALSE(saved->GetStatistics().IsFreeplay());
    }
}

TEST_F(OmbrionGameTest, ASuspendedWindowSavesAfterTenSecondsOfPlay) {
    const auto window = kol::MakeRef<kol::testing::TestWindow>();
    struct Case {
        bool suspended;
        float played;
        bool saves;
    };
    const std::vector<Case> cases = {{true, 10.5f, true}, {true, 9.5f, false}, {false, 20.0f, false}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.played) + (entry.suspended ? " suspended" : ""));
        window->renderingSuspended = entry.suspended;
        const float saved = state->GetLastSavedGameTime();
        state->AddGameTime(entry.played);
        game->OnMinimizeChanged(window.Get());
        EXPECT_EQ(state->GetLastSavedGameTime() != saved, entry.saves);
    }
}

// ---------------------------------------------------------------------------
// Mail, pages and cheats

TEST(TellAFriendMailTest, ThePlaceholdersAreReplacedAnEmptyLinkByNothing) {
    const TellAFriendTexts texts{"Play {GameName} on {device}: {url}. {url}", "{GameName} for {device} {url}",
                                 "", "PC", "Ombrion"};
    const MailTexts mail = ComposeTellAFriendMail(texts);
    EXPECT_EQ(mail.body, "Play Ombrion on PC: . ");
    EXPECT_EQ(mail.subject, "Ombrion for PC {url}");

    TellAFriendTexts linked = texts;
    linked.url = "https://example.org/g";
    EXPECT_EQ(ComposeTellAFriendMail(linked).body,
              "Play Ombrion on PC: https://example.org/g. https://example.org/g");
}

TEST_F(OmbrionGameTest, TellAFriendSendsTheMailOrReportsThatItCannot) {
    screens.tellAFriend = {"Try {GameName}: {url}", "{GameName}", "", "PC", "Ombrion"};
    screens.mail.GetMessage().recipientAddress = "left@over";
    EXPECT_EQ(game->TellAFriend(), kActionMainMenu);
    ASSERT_EQ(screens.mail.sentMessages.size(), 1u);
    EXPECT_EQ(screens.mail.sentMessages[0].subject, "Ombrion");
    EXPECT_EQ(screens.mail.sentMessages[0].body, "Try Ombrion: ");
    EXPECT_EQ(screens.mail.sentMessages[0].recipientAddress, "");
    EXPECT_TRUE(screens.calls.empty());

    screens.mail.available = false;
    EXPECT_EQ(game->TellAFriend(), kActionMainMenu);
    EXPECT_EQ(screens.mail.sentMessages.size(), 1u);
    EXPECT_THAT(screens.calls, ElementsAre("attention Errors/Mail"));
}

TEST_F(OmbrionGameTest, TheCheatAnswerCountsInAnyLetterCase) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"dargelunot", true}, {"DarGeLuNoT", true}, {"DARGELUNOT", true}, {"dargelunotx", false}, {"", false},
    };
    for (const auto& [answer, shows] : cases) {
        SCOPED_TRACE(answer);
        screens.calls.clear();
        screens.cheats = {answer};
        EXPECT_EQ(game->RunCheatInput(), kActionMainMenu);
        std::vector<std::string> expected{"cheat input"};
        if (shows) {
            expected.emplace_back("frame rate");
        }
        EXPECT_EQ(screens.calls, expected);
    }
}

TEST_F(OmbrionGameTest, PagesCreditsInstructionsAndTheRatingAreLoggedAsNavigation) {
    struct Case {
        std::string name;
        std::function<void(OmbrionGame&)> run;
        std::vector<std::string> calls;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"info page",
         [](OmbrionGame& g) { g.OpenInfoMailPage("NewsLetter"); },
         {"info page NewsLetter"},
         {"Menu navigate(iMolvex)"}},
        {"external page",
         [](OmbrionGame& g) { g.OpenExternalPage("privacy"); },
         {"external page privacy"},
         {"Menu navigate(privacy)"}},
        {"credits", [](OmbrionGame& g) { g.RunCredits(); }, {"credits"}, {"Menu navigate(Credits)"}},
        {"instructions",
         [](OmbrionGame& g) { g.RunInstructions(); },
         {"instructions"},
         {"Menu navigate(Instructions)"}},
        {"rating declined", [](OmbrionGame& g) { g.RunRateGame(); }, {"rate game"}, {"Menu navigate(Rate)"}},
        {"rating given",
         [this](OmbrionGame& g) {
             screens.rateGame = {Command("Rate")};
             g.RunRateGame();
         },
         {"rate game", "review page"},
         {"Menu navigate(Rate)", "Review started"}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const ScopedStatisticsLogger logger;
        screens.calls.clear();
        entry.run(NewGame());
        EXPECT_EQ(screens.calls, entry.calls);
        EXPECT_EQ(logger->events, entry.events);
    }
}

}  // namespace
}  // namespace Ombrion::testing

namespace Ombrion::testing {
namespace {

// The game's stylers serve the screens while a game lives; a second game in
// the same process registers its own, not the first one's.
TEST_F(OmbrionGameTest, TheScreenStylersAreRegisteredWhileTheGameLives) {
    kol::ScreenStylerRegistry& registry = *kol::ScreenStylerRegistry::GetInstance();
    const kol::RefCounterPtr<kol::ScreenStylerFactory> first = registry.Find(kBackgroundStylerName);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(registry.Find(kTutorialBackgroundStylerName), nullptr);

    game.reset();
    EXPECT_EQ(registry.Find(kBackgroundStylerName), nullptr);
    EXPECT_EQ(registry.Find(kTutorialBackgroundStylerName), nullptr);

    NewGame();
    const kol::RefCounterPtr<kol::ScreenStylerFactory> second = registry.Find(kBackgroundStylerName);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second.Get(), first.Get());
}

}  // namespace
}  // namespace Ombrion::testing
