// The tournament screen over the shipped layouts and the test game state: how
// a run goes from level to level, ends when its time runs out, records its
// score and begins again, and how the screen reacts to the board's events
// and to the cheat commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/TextFormatting.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/ui/TButton.h"
#include "game/modes/HighscoresLineDrawer.h"
#include "game/modes/HighscoresPanelController.h"
#include "game/modes/TournamentBoardReactions.h"
#include "game/modes/TournamentScreen.h"
#include "game/modes/tests/shipped/TournamentScreenTestBed.h"
#include "game/rules/MatchList.h"
#include "game/rules/MatchLogic.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameMode.h"
#include "game/ui/PositionBinding.h"
#include "game/ui/TutorialPopup.h"
#include "game/ui/UIBinding.h"

namespace Ombrion::testing {
namespace {

constexpr const char* kEndPopup = "popup project/Popups/TournamentEnd";

class TournamentScreenTest : public TournamentScreenTestBed {
protected:
    // Clicks the screen's "Menu" button inside a frame of the main loop.
    void OpenPauseMenu() {
        RunInLoop([this] {
            kol::RefCounterPtr<kol::TButton> menu;
            ASSERT_TRUE(screen->GetObjects().FindObjectRecursive("Menu", menu));
            screen->OnButtonClick(*menu);
        });
    }
    // Leaves through the pause menu's "Instructions" and shows the screen again.
    void TakeASideTrip(const std::function<void()>& whileAway = [] {}) {
        AnswerCommand("Instructions");
        OpenPauseMenu();
        ASSERT_TRUE(StepUntilClosed());
        whileAway();
        RunInLoop([this] { screen->Show(1); });
    }
    // Lets the run's time run out and waits for the end popup's answer.
    void RunOutOfTime(const std::string& answer) {
        AnswerCommand(answer, [this](kol::TModalScreen&) { eventsWhenShown = events.events; });
        Cheat("pexudrofa");
        ASSERT_TRUE(StepUntil([this] { return !answerer.shown.empty() && answerer.answers.empty(); }));
        RunInLoop();
    }
    std::string LevelText() const { return screen->GetLevelText()->GetTextGraphic().GetText(); }
    // The board's logic reports a line of the symbol over the first cells of row 3 removed.
    void RemoveLine(SymbolCode symbol, int32_t cells) const {
        const kol::RefCounterPtr<Field> field =
            Field::FromLevel(*kol::testing::ParseXml(MakeLevelDocument(6, 6), "xml/levels/Level_test"), {});
        for (int32_t x = 1; x <= cells; ++x) {
            field->GetCell({x, 3})->symbol = symbol;
        }
        MatchList matches(*field);
        matches.AddLine({1, 3}, {cells, 3}, false);
        MatchLogic& logic = screen->GetBoard().GetMatchLogic();
        logic.Fire(&MatchLogicEventSink::OnMatchesRemoved, logic, MatchRemoval{&matches, 0});
    }

    std::vector<std::string> eventsWhenShown;
};

TEST_F(TournamentScreenTest, TheBoardAppearsAndTheClockStartsWithIt) {
    EXPECT_EQ(screen->GetRunState(), TournamentScreen::RunState::Appearing);
    EXPECT_FALSE(Tournament().IsRunning());
    RunInLoop();
    EXPECT_EQ(Tournament().GetElapsedTime(), 0.0f);

    ASSERT_TRUE(StepUntilRunning());
    for (int i = 0; i < 10; ++i) {
        RunInLoop();
    }

    EXPECT_TRUE(Tournament().IsRunning());
    EXPECT_EQ(CountEvents("level started 1"), 1);
    EXPECT_NEAR(Tournament().GetElapsedTime(), 10 * kStep, 1e-3);
    EXPECT_EQ(LevelText(), "Level: 2");
    EXPECT_FALSE(screen->GetBackdropSource().empty());
    EXPECT_EQ(&screen->GetBoard().GetMatchLogic().GetField(), Tournament().GetBoard().Get());
}

// Level k (the cheat's number k + 1) plays board k modulo the three boards
// (board b has b tile layers) and lasts 100 + 10 k seconds; the account
// holds what a player would about have there.
TEST_F(TournamentScreenTest, LevelKPlaysBoardKModuloTheBoardsWithItsOwnLimit) {
    struct Case {
        const char* command;
        int32_t level;
        int32_t tileLayers;
        float limit;
        int64_t account;
    };
    const Case cases[] = {
        {"lunkimeps2", 1, 1, 110.0f, 2000}, {"lunkimeps3", 2, 2, 120.0f, 4000},
        {"lunkimeps5", 4, 1, 140.0f, 8000}, {"lunkimeps7", 6, 0, 160.0f, 12000},
        {"lunkimepsxyz", 0, 0, 100.0f, 0},  {"lunkimeps-4", 0, 0, 100.0f, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.command);
        Cheat(test.command);
        EXPECT_EQ(Tournament().GetLevel(), test.level);
        EXPECT_EQ(screen->GetLevelIndex(), test.level);
        EXPECT_EQ(Tournament().GetTimeLimit(), test.limit);
        EXPECT_EQ(screen->GetBoard().GetMatchLogic().GetField().GetHighestTileLevel(), test.tileLayers);
        EXPECT_EQ(State().GetBonusAccount(GameMode::Tournament).GetAccount(), test.account);
        EXPECT_EQ(Tournament().GetScore(), 0);
        EXPECT_EQ(screen->GetRunState(), TournamentScreen::RunState::Appearing);
        EXPECT_EQ(LevelText(), "Level: " + std::to_string(test.level + 1));
    }
}

TEST_F(TournamentScreenTest, TheLevelCheatWithZeroChangesNothing) {
    ASSERT_TRUE(StepUntilRunning());
    const MatchScreen* board = &screen->GetBoard();
    RunInLoop([this] { EXPECT_FALSE(screen->HandleCheatCommand("lunkimeps0")); });
    EXPECT_EQ(&screen->GetBoard(), board);
    EXPECT_EQ(Tournament().GetLevel(), kFirstLevel);
    EXPECT_FALSE(screen->HandleCheatCommand("nothing"));
}

TEST_F(TournamentScreenTest, AWonLevelSavesGoesOnAndClosesForTheGameRoot) {
    ASSERT_TRUE(StepUntilRunning());
    // Held, so that a new board cannot take its address.
    const kol::RefCounterPtr<MatchScreen> solved(&screen->GetBoard());

    Cheat("zubokatfel");
    ASSERT_TRUE(StepUntil([this] { return screen->GetResultCode() == kTournamentLevelWon; }));

    // Boards of one shape leave the whole solved board to the next one: it
    // has gone at once.
    EXPECT_EQ(screen->GetPreviousBoard(), nullptr);
    EXPECT_NE(&screen->GetBoard(), solved.Get());
    EXPECT_EQ(screen->GetRunState(), TournamentScreen::RunState::Appearing);
    EXPECT_EQ(Tournament().GetLevel(), kFirstLevel + 1);
    EXPECT_EQ(CountEvents("level ended 1"), 1);
    ASSERT_TRUE(StepUntilClosed());
    EXPECT_TRUE(answerer.shown.empty());

    // Shown again, the screen plays the board it made for the next level.
    const MatchScreen* next = &screen->GetBoard();
    RunInLoop([this] { screen->Show(0); });
    EXPECT_EQ(&screen->GetBoard(), next);
    EXPECT_EQ(LevelText(), "Level: 3");
    ASSERT_TRUE(StepUntilRunning());
    EXPECT_EQ(Tournament().GetLevel(), kFirstLevel + 1);
}

TEST_F(TournamentScreenTest, SolvedWinsOverATimeUpInTheSameFrame) {
    ASSERT_TRUE(StepUntilRunning());
    RunInLoop([this] {
        EXPECT_TRUE(screen->HandleCheatCommand("zubokatfel"));
        Tournament().SetElapsedTime(Tournament().GetTimeLimit() + 5.0f);
    });
    ASSERT_TRUE(StepUntilClosed());

    EXPECT_EQ(screen->GetResultCode(), kTournamentLevelWon);
    EXPECT_TRUE(answerer.shown.empty());
    EXPECT_EQ(Tournament().GetLevel(), kFirstLevel + 1);
    EXPECT_FALSE(Tournament().IsTimeUp());
    EXPECT_EQ(CountEvents("recorded"), 0);
}

// The clock stands exactly at the limit: the run goes on; one frame later the
// time is up, but only once the board is at rest does the screen act.
TEST_F(TournamentScreenTest, TheTimeIsUpOnlyStrictlyAfterTheLimit) {
    ASSERT_TRUE(StepUntilRunning());
    RunInLoop([this] { Tournament().SetElapsedTime(Tournament().GetTimeLimit() - kStep); });
    EXPECT_EQ(screen->GetRunState(), TournamentScreen::RunState::Running);
    EXPECT_FALSE(Tournament().IsTimeUp());

    MatchLogic& logic = screen->GetBoard().GetMatchLogic();
    kol::RefCounterPtr<Cell> held;
    RunInLoop([&] { held = logic.HoldCell({2, 3}); });
    EXPECT_TRUE(Tournament().IsTimeUp());
    RunInLoop();
    EXPECT_EQ(screen->GetRunState(), TournamentScreen::RunState::Running);
    EXPECT_TRUE(screen->GetBoard().IsPaused());
    EXPECT_EQ(answerer.shown.size(), 0U);

    RunInLoop([&] {
        logic.ReleaseCell(held.Get());
        held.Reset();
    });
    ASSERT_TRUE(StepUntil([this] { return screen->GetRunState() == TournamentScreen::RunState::TimeUp; }));
    EXPECT_EQ(CountEvents("level ended 1"), 1);
    EXPECT_FALSE(Tournament().IsRunning());
}

// The end popup's answer and the code the screen closes with; the score is
// recorded once, after the popup (no social service on the desktop).
TEST_F(TournamentScreenTest, TheEndPopupLeavesForTheMenuOrTheRecords) {
    struct Case {
        const char* command;
        int32_t code;
    };
    for (const Case& test : {Case{"Menu", kTournamentMainMenu}, Case{"Records", kTournamentRecords}}) {
        SCOPED_TRACE(test.command);
        ASSERT_TRUE(StepUntilRunning());
        answerer.shown.clear();
        events.events.clear();
        RunInLoop([this] { Tournament().OnSymbolCollected(Symbol::FirstSymbol, 40.0f); });
        const int64_t score = Tournament().GetScore();
        ASSERT_GT(score, 0);

        RunOutOfTime(test.command);

        EXPECT_EQ(answerer.shown, std::vector<std::string>{kEndPopup});
        EXPECT_EQ(
            std::count(eventsWhenShown.begin(), eventsWhenShown.end(), "recorded " + std::to_string(score)),
            0);
        EXPECT_EQ(CountEvents("recorded " + std::to_string(score)), 1);
        EXPECT_FALSE(screen->IsShown());
        EXPECT_EQ(screen->GetResultCode(), test.code);
        EXPECT_EQ(Tournament().GetScore(), 0);
        EXPECT_EQ(Tournament().GetLevel(), 0);
        EXPECT_EQ(Tournament().GetBestScores().back().score, score);

        // The next visit begins a new board at once.
        RunInLoop([this] { screen->Show(0); });
        EXPECT_EQ(screen->GetRunState(), TournamentScreen::RunState::Appearing);
        EXPECT_EQ(screen->GetLevelIndex(), 0);
        // Board 0 has no tile: a level of it is won as soon as it runs.
        Tournament().StartLevel(kFirstLevel);
        RunInLoop([this] { screen->RestartLevel(); });
    }
}

TEST_F(TournamentScreenTest, AnyOtherAnswerBeginsANewRunOnTheSameScreen) {
    ASSERT_TRUE(StepUntilRunning());
    // Held, so that a new board cannot take its address.
    const kol::RefCounterPtr<MatchScreen> lost(&screen->GetBoard());

    RunOutOfTime("Again");

    EXPECT_TRUE(screen->IsShown());
    EXPECT_EQ(screen->GetRunState(), TournamentScreen::RunState::Appearing);
    EXPECT_NE(&screen->GetBoard(), lost.Get());
    EXPECT_EQ(Tournament().GetLevel(), 0);
    EXPECT_EQ(Tournament().GetScore(), 0);
    EXPECT_FALSE(Tournament().IsTimeUp());
    EXPECT_FALSE(screen->GetMusic().GetTrack().empty());
    // A run that scored nothing is not recorded.
    EXPECT_EQ(CountEvents("recorded 0"), 0);
    EXPECT_TRUE(Tournament().GetBestScores().empty());
}

TEST_F(TournamentScreenTest, ASideTripThroughThePauseMenuKeepsTheRun) {
    ASSERT_TRUE(StepUntilRunning());
    const MatchScreen* board = &screen->GetBoard();
    RunInLoop([this] { RemoveLine(300, 3); });
    const int64_t score = Tournament().GetScore();
    ASSERT_GT(score, 0);
    ASSERT_EQ(screen->GetTrails().GetTrailCount(), 2U);

    TakeASideTrip();

    // The trails flying when the screen closed are gone; what they carried was credited.
    EXPECT_EQ(screen->GetTrails().GetTrailCount(), 0U);
    EXPECT_EQ(screen->GetResultCode(), kGameScreenNothingChosen);
    EXPECT_EQ(&screen->GetBoard(), board);
    EXPECT_EQ(screen->GetRunState(), TournamentScreen::RunState::Running);
    EXPECT_EQ(Tournament().GetScore(), score);
}

// A state loaded while the screen was away whose time had already run out is
// recorded when the next board starts, and a new run begins; a run of no
// score is not recorded.
TEST_F(TournamentScreenTest, ALoadedRunPastItsTimeIsRecordedAtTheNextBoard) {
    struct Case {
        float collected;
        bool recorded;
    };
    for (const Case& test : {Case{0.0f, false}, Case{20.0f, true}}) {
        SCOPED_TRACE(test.collected);
        ASSERT_TRUE(StepUntilRunning());
        events.events.clear();
        int64_t score = 0;
        TakeASideTrip([&] {
            Tournament().OnSymbolCollected(Symbol::FirstSymbol, test.collected);
            Tournament().SetElapsedTime(Tournament().GetTimeLimit() + 1.0f);
            score = Tournament().GetScore();
            State().Fire(&GameStateEventSink::OnProgressLoaded, State());
        });

        EXPECT_EQ(CountEvents("recorded " + std::to_string(score)), test.recorded ? 1 : 0);
        EXPECT_EQ(Tournament().GetLevel(), 0);
        EXPECT_EQ(Tournament().GetScore(), 0);
        EXPECT_FALSE(Tournament().IsTimeUp());
        EXPECT_EQ(screen->GetRunState(), TournamentScreen::RunState::Appearing);
        Tournament().StartLevel(kFirstLevel);
        RunInLoop([this] { screen->RestartLevel(); });
    }
}

TEST_F(TournamentScreenTest, RestartingALevelTakesBackItsScoreAndBonusMoney) {
    ASSERT_TRUE(StepUntilRunning());
    BonusAccountState& account = State().GetBonusAccount(GameMode::Tournament);
    const int64_t scoreAtStart = Tournament().GetScore();
    const int64_t accountAtStart = account.GetAccount();
    // Held, so that a new board cannot take its address.
    const kol::RefCounterPtr<MatchScreen> board(&screen->GetBoard());
    RunInLoop([&] {
        Tournament().OnSymbolCollected(Symbol::FirstSymbol, 10.0f);
        account.SetAccount(accountAtStart + 500);
    });

    RunInLoop([this] { screen->RestartLevel(); });

    EXPECT_EQ(Tournament().GetScore(), scoreAtStart);
    EXPECT_EQ(account.GetAccount(), accountAtStart);
    EXPECT_EQ(Tournament().GetLevel(), kFirstLevel);
    EXPECT_EQ(Tournament().GetElapsedTime(), 0.0f);
    EXPECT_NE(&screen->GetBoard(), board.Get());
}

// A joker's run credits each cell it takes once: 3 points, and the overflow
// points once when the time given back goes below zero.
TEST_F(TournamentScreenTest, AJokerRunHitScoresAndGivesTimeBack) {
    struct Case {
        float elapsed;
        float elapsedAfter;
        int64_t gained;
    };
    const Case cases[] = {{10.0f, 9.5f, 3}, {0.2f, 0.0f, 53}, {0.0f, 0.0f, 53}};
    ASSERT_TRUE(StepUntilRunning());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.elapsed);
        Tournament().SetElapsedTime(test.elapsed);
        const int64_t before = Tournament().GetScore();
        MatchLogic& logic = screen->GetBoard().GetMatchLogic();
        logic.Fire(&MatchLogicEventSink::OnJokerRunHit, logic, Symbol::FirstSymbol);
        EXPECT_EQ(Tournament().GetScore() - before, test.gained);
        EXPECT_FLOAT_EQ(Tournament().GetElapsedTime(), test.elapsedAfter);
    }
}

// Removed groups of three fly to their panels: every symbol to the
// highscores panel, a bonus symbol's money to the account as well; a group
// below the shipped minimum of three flies nowhere but still scores.
TEST_F(TournamentScreenTest, RemovedMatchesScoreAndFlyToThePanels) {
    struct Case {
        SymbolCode symbol;
        int32_t cells;
        size_t trails;
    };
    const Case cases[] = {{Symbol::FirstSymbol, 3, 1}, {Symbol::FirstSymbol + 2, 5, 1}, {300, 3, 2}};
    ASSERT_TRUE(StepUntilRunning());
    for (const Case& test : cases) {
        SCOPED_TRACE(test.symbol);
        screen->GetTrails().Clear();
        const int64_t before = Tournament().GetScore();
        RemoveLine(test.symbol, test.cells);
        EXPECT_EQ(screen->GetTrails().GetTrailCount(), test.trails);
        EXPECT_GT(Tournament().GetScore(), before);
    }
}

// The shipped "Highscores" panel shows the five lines of the live table
// (the local source has no scopes); the run's line follows the score as it
// grows, and the lines without an entry carry the project's empty text.
TEST_F(TournamentScreenTest, TheHighscoresPanelFollowsTheRunsScore) {
    ASSERT_TRUE(StepUntilRunning());
    const HighscoresDrawer& drawer = screen->GetHighscores().GetDrawer();
    ASSERT_EQ(drawer.GetLines().size(), static_cast<size_t>(HighscoresPanelController::kLineCount));
    RunInLoop([this] { RemoveLine(Symbol::FirstSymbol, 3); });
    RunInLoop();
    const int64_t score = Tournament().GetScore();
    ASSERT_GT(score, 0);
    const HighscoresLineDrawer* player = drawer.GetPlayerLine();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetScoreText()->GetTextGraphic().GetText(), kol::FormatPoints(score));
    // The trails and the third how-to-play popup aim at the run's score.
    const kol::RefCounterPtr<PositionBinding> scoreText = screen->GetHighscores().GetPositionBinding();
    ASSERT_NE(scoreText, nullptr);
    EXPECT_EQ(screen->MakeHighscoresBinding()->GetPosition(), scoreText->GetPosition());
    const size_t empty = std::count_if(
        drawer.GetLines().begin(), drawer.GetLines().end(),
        [](const auto& line) { return line->GetPlayerText()->GetTextGraphic().GetText() == "no entry"; });
    EXPECT_EQ(empty, static_cast<size_t>(HighscoresPanelController::kLineCount - 1));
}

TEST(TournamentTrailZoom, GrowsWithTheCellsBeyondTheMinimumUpToItsBound) {
    struct Case {
        int32_t cells;
        float maxZoom;
        float zoom;
    };
    for (const Case& test : {Case{3, 3.0f, 1.0f}, Case{4, 3.0f, 1.5f}, Case{7, 3.0f, 3.0f},
                             Case{9, 3.0f, 3.0f}, Case{7, 2.0f, 2.0f}}) {
        EXPECT_FLOAT_EQ(TournamentBoardReactions::TrailZoom(test.cells, 3, 0.5f, test.maxZoom), test.zoom)
            << test.cells << " cells up to " << test.maxZoom;
    }
}

// The first how-to-play popup comes with the first board, the second after
// "DelayTutorial2" seconds of play, the third (in its desktop form) after
// "DelayTutorial3" more; each only once.
TEST_F(TournamentScreenTest, TheHowToPlayPopupsFollowOneAnotherAfterTheirDelays) {
    State().SetTutorialDisabled(false);
    std::vector<std::string> ids;
    std::vector<float> playedWhenShown;
    for (int i = 0; i < 3; ++i) {
        answerer.answers.push_back([&](kol::TModalScreen& popup) {
            ids.push_back(dynamic_cast<TutorialPopup&>(popup).GetTutorialId());
            playedWhenShown.push_back(Tournament().GetElapsedTime());
            popup.CloseWithResult(kol::ModalResult::MakeCommand("Ok"));
        });
    }

    ASSERT_TRUE(StepUntil([&] { return ids.size() == 3; }, 1000));
    for (int i = 0; i < 100; ++i) {
        RunInLoop();
    }

    EXPECT_EQ(ids, (std::vector<std::string>{"howtoplay_tournament1", "howtoplay_tournament2",
                                             "howtoplay_tournament3_PC"}));
    ASSERT_EQ(playedWhenShown.size(), 3U);
    const TournamentScreenTuning& tuning = screen->GetTuning();
    EXPECT_NEAR(playedWhenShown[1] - playedWhenShown[0], tuning.delayTutorial2, 2 * kStep);
    EXPECT_NEAR(playedWhenShown[2] - playedWhenShown[1], tuning.delayTutorial3, 2 * kStep);
    EXPECT_TRUE(State().IsTutorialShown("howtoplay_tournament3_PC"));
}

}  // namespace
}  // namespace Ombrion::testing
