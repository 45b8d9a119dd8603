/*
 * Exercises GameStateTournament's play through the TournamentRun fixture. It covers how a new run
 * draws symbols and sets level, board and account, how StartLevel picks boards and carries
 * leftover balls, and how Update runs the clock and detects a solved level or time up. It also
 * covers how collected symbols turn into score, time and bonus pay, and how scores are recorded
 * and reported. ScriptedRandom is hooked in as the random generator to fix draws, and
 * RecordingSocialCenter replaces the framework's social-centre singleton to capture reports. Most
 * cases build a fresh TournamentRun, so no case sees another's state.
 */
#include "game/state/GameStateTournament.h"

#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/Hook.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/PlatformSingleton.h"
#include "engine/core/resources/testing/CurrentGraphicsSet.h"
#include "engine/platform/PlatformServices.h"
#include "game/state/tests/TournamentRun.h"

// A tournament's run: its levels and boards, its clock, its score and bonus,
// its tools, a new run and the records and reports of the scores.
namespace Ombrion {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::TournamentRun;

// Hands out the given values in turn and counts the draws.
class ScriptedRandom : public kol::RandomGenerator {
public:
    explicit ScriptedRandom(std::vector<int> values) : values_(std::move(values)) {}
    // Returns the scripted values in order and 0 once they run out; calls stops growing at
    // values_.size(), so it counts only the scripted draws.
    int Next() override { return calls < values_.size() ? values_[calls++] : 0; }

    // Public, so a case can check how many draws the code under test made.
    size_t calls = 0;

private:
    std::vector<int> values_;
};

// Takes the place of the platform's game centre for one test (the singletons
// go after every test) and keeps what is reported to it.
class RecordingSocialCenter : public kol::GameSocialCenterDummyImpl {
public:
    // Stores a new instance in the framework's holder for GameSocialCenterDummyImpl while holding
    // the framework lock, and returns a reference to it. The holder owns the object, so the
    // reference is usable only while that instance stays stored.
    static RecordingSocialCenter& Install() {
        std::lock_guard<std::recursive_mutex> lock(kol::impl::GetFrameworkLock());
        auto center = std::make_unique<RecordingSocialCenter>();
        RecordingSocialCenter& installed = *center;
        kol::impl::GetFrameworkSingletonHolder<kol::GameSocialCenterDummyImpl>().Store(std::move(center));
        return installed;
    }

    // Keeps each leaderboard id and score in call order, so a case can compare the whole list.
    void ReportScore(const std::string& leaderboardId, int64_t score) override {
        reports.emplace_back(leaderboardId, score);
    }

    std::vector<std::pair<std::string, int64_t>> reports;
};

TEST(GameStateTournament, ANewRunTakesTheLastCrystalFourSymbolsAndLevelZero) {
    TournamentRun run;
    const GameStateTournament& tournament = run.tournament;
    // A new run sets the coin to 2 and the bonus symbol to 302, the values that ResetRun is later
    // expected to restore.
    EXPECT_EQ(run.Account().GetCoin(), 2);
    EXPECT_EQ(run.Account().GetBonusSymbol(), 302);
    const std::vector<SymbolCode>& symbols = tournament.GetSymbols();
    ASSERT_EQ(symbols.size(), 4u);
    // A set of the four symbols still having size 4 shows they are distinct; each must also lie
    // between 100 and 105.
    EXPECT_EQ(std::set<SymbolCode>(symbols.begin(), symbols.end()).size(), 4u);
    for (const SymbolCode symbol : symbols) {
        EXPECT_GE(symbol, 100);
        EXPECT_LE(symbol, 105);
    }
    EXPECT_EQ(tournament.GetLevel(), 0);
    EXPECT_EQ(run.PlayedBoardIndex(), 0);
    // The board's symbol list is the run's four symbols followed by the bonus symbol.
    std::vector<SymbolCode> boardSymbols = symbols;
    boardSymbols.push_back(302);
    EXPECT_EQ(tournament.GetBoard()->GetSymbols(), boardSymbols);
    // Level 0's limit is 100 s; the limit grows by 10 s per level, as the next case checks.
    EXPECT_EQ(tournament.GetTimeLimit(), 100.0f);
    EXPECT_EQ(tournament.GetBonusPayLimit(), 100.0f);
    EXPECT_EQ(tournament.GetElapsedTime(), 0.0f);
    EXPECT_EQ(tournament.GetScore(), 0);
    EXPECT_FALSE(tournament.IsLevelSolved());
    EXPECT_FALSE(tournament.IsRunning());
}

TEST(GameStateTournament, LevelsCycleThroughTheAdventureBoardsNeverTheMinigame) {
    // The board index is the level wrapped into 0..levelCount-1: level 12 of 10 plays board 2, and
    // level -1 of 3 plays board 2. Index levelCount, where the minigame board sits, is never
    // chosen; with no levels, board 0 serves every level.
    const struct {
        int levelCount;
        int32_t level;
        int32_t board;
    } cases[] = {
        {10, 12, 2},
        {10, 10, 0},
        {10, 9, 9},
        {3, 3, 0},
        {3, 5, 2},
        {1, 4, 0},
        // With no adventure levels the one board serves every level.
        {0, 0, 0},
        {0, 7, 0},
        // A level number below 0 (only a damaged save holds one) still plays an adventure board.
        {3, -1, 2},
    };
    for (const auto& c : cases) {
        TournamentRun run(c.levelCount);
        run.tournament.StartLevel(c.level);
        EXPECT_EQ(run.tournament.GetLevel(), c.level) << c.levelCount << " " << c.level;
        EXPECT_EQ(run.PlayedBoardIndex(), c.board) << c.levelCount << " " << c.level;
        // The level is kept as given even when its board wraps, and the limit follows it: 220 s at
        // level 12, and 90 s at level -1.
        EXPECT_EQ(run.tournament.GetTimeLimit(), 100.0f + 10.0f * static_cast<float>(c.level)) << c.level;
    }
}

TEST(GameStateTournament, StartingALevelRestartsItsClockAndRemembersScoreAndAccount) {
    TournamentRun run;
    run.Change([](GameStateTournament::Saved& saved) {
        saved.levelTime = 42.0f;
        saved.levelSolved = true;
        saved.score = 777;
        saved.rememberedScore = 5;
    });
    run.Account().SetAccount(345);
    // StartLevel resets the clock and solved flag but keeps the score. It copies the score into
    // the remembered score (777, not the earlier 5) and the account into the remembered account,
    // without recording an event.
    run.tournament.StartLevel(1);
    EXPECT_EQ(run.tournament.GetElapsedTime(), 0.0f);
    EXPECT_FALSE(run.tournament.IsLevelSolved());
    EXPECT_EQ(run.tournament.GetScore(), 777);
    EXPECT_EQ(run.tournament.GetRememberedScore(), 777);
    EXPECT_EQ(run.Account().GetRememberedAccount(), 345);
    EXPECT_THAT(run.recorder.events, IsEmpty());
}

TEST(GameStateTournament, StartingALevelWithoutFourSymbolsChangesNothing) {
    TournamentRun run;
    run.Change([](GameStateTournament::Saved& saved) {
        saved.symbols.resize(3);
        saved.levelTime = 12.0f;
    });
    const kol::RefCounterPtr<Field> board = run.tournament.GetBoard();
    // With only three symbols StartLevel returns early: the board is the same pointer, and the
    // level and clock keep their old values.
    run.tournament.StartLevel(2);
    EXPECT_EQ(run.tournament.GetBoard(), board);
    EXPECT_EQ(run.tournament.GetLevel(), 0);
    EXPECT_EQ(run.tournament.GetElapsedTime(), 12.0f);
}

TEST(GameStateTournament, BallsLeftOnTheBoardAreCarriedOverToTheNextOne) {
    // Level 1 is played on a 5 × 5 board with a tile on every cell, so that
    // column 6 of the old board is a border there and row 6 lies outside.
    kol::RefCounterPtr<GameStateTuning> tuning = testing::MakeTestTuning();
    tuning->levelBoards[1] = Field::FromLevel(
        *kol::testing::ParseXml(testing::MakeLevelDocument(5, 5, 1), "xml/levels/Level_002"), {});
    // The new board already holds 100 at (4,5), so the 103 left there on the old board gives way.
    tuning->levelBoards[1]->GetCell({4, 5})->symbol = 100;
    TournamentRun run(tuning);
    const std::vector<SymbolCode> symbols = run.tournament.GetSymbols();
    const struct {
        CellPosition position;
        SymbolCode left;
        SymbolCode expected;
    } cases[] = {
        {{1, 5}, 104, 104},
        // The jokers take the run's symbols at the scripted draws 6 and 3.
        {{2, 5}, Symbol::JokerM4, symbols[2]},
        {{3, 5}, Symbol::JokerM5, symbols[3]},
        {{5, 3}, Symbol::Stone, Symbol::Stone},
        // The new cell already holds a symbol.
        {{4, 5}, 103, 100},
        // A border cell on the new board.
        {{6, 2}, 105, Symbol::Empty},
        // Building stones stay behind.
        {{5, 4}, Symbol::BuildingStone, Symbol::Empty},
        {{2, 2}, Symbol::Empty, Symbol::Empty},
    };
    // Every listed cell gets its leftover symbol and the Matched flag; after the new level starts,
    // each of these cells must hold the expected symbol with the flag cleared.
    for (const auto& c : cases) {
        Cell& left = run.CellAt(c.position.x, c.position.y);
        left.symbol = c.left;
        left.SetFlag(CellFlag::Matched);
    }
    run.CellAt(3, 6).symbol = 101;

    ScriptedRandom random({6, 3});
    kol::ScopedHook<kol::RandomGenerator> installed(kol::GetRandomGeneratorHook(), random);
    run.tournament.StartLevel(1);

    ASSERT_EQ(run.tournament.GetBoard()->GetHeight(), 6);
    // Only the two jokers consume a draw; plain balls, stones and cells that are dropped use no
    // randomness.
    EXPECT_EQ(random.calls, 2u);
    for (const auto& c : cases) {
        const Cell& cell = run.CellAt(c.position.x, c.position.y);
        EXPECT_EQ(cell.symbol, c.expected) << c.position.ToString();
        EXPECT_FALSE(cell.HasFlag(CellFlag::Matched)) << c.position.ToString();
    }
    // (6,2) is a border on the new board, so it holds no real cell and its ball is dropped.
    EXPECT_FALSE(run.CellAt(6, 2).IsReal());
}

TEST(GameStateTournament, UpdateSolvesTheLevelOnceNoTileIsLeft) {
    TournamentRun run;
    // Level 1's board has a tile on every cell.
    run.tournament.StartLevel(1);
    // With tiles left, Update only advances the clock by dt.
    run.tournament.Update(1.0f);
    EXPECT_FALSE(run.tournament.IsLevelSolved());
    EXPECT_EQ(run.tournament.GetElapsedTime(), 1.0f);

    const kol::RefCounterPtr<Field>& board = run.tournament.GetBoard();
    for (int32_t y = 0; y < board->GetHeight(); ++y) {
        for (int32_t x = 0; x < board->GetWidth(); ++x) {
            Cell* cell = board->GetCell({x, y});
            // Clears the tile of every real cell but (3,3), so one tile still keeps the level from
            // being solved.
            if (cell != nullptr && cell->IsReal() && !(x == 3 && y == 3)) {
                cell->tile = 0;
            }
        }
    }
    run.tournament.Update(1.0f);
    EXPECT_FALSE(run.tournament.IsLevelSolved());

    board->GetCell({3, 3})->tile = 0;
    // The clock is set far past the 110 s limit, so the solve must win over time up on this
    // Update.
    run.tournament.SetElapsedTime(500.0f);
    run.tournament.Update(1.0f);
    EXPECT_TRUE(run.tournament.IsLevelSolved());
    // A solved level's clock stands still and its time never runs out.
    EXPECT_EQ(run.tournament.GetElapsedTime(), 500.0f);
    run.tournament.Update(1.0f);
    EXPECT_EQ(run.tournament.GetElapsedTime(), 500.0f);
    // Only the solve is reported, once, with its level number; no time-up event appears despite
    // 500 s.
    EXPECT_THAT(run.recorder.events, ElementsAre("solved 1"));
}

TEST(GameStateTournament, TimeRunsOutOnlyStrictlyAboveTheLimit) {
    // Level 1: a limit of 110 seconds on a board with tiles.
    const struct {
        float elapsed;
        float dt;
        bool timeUp;
        bool fired;
    } cases[] = {
        {100.0f, 10.0f, false, false}, {109.5f, 1.0f, true, true}, {110.0f, 0.0f, false, false},
        {111.0f, 1.0f, true, false},   {0.0f, 110.5f, true, true},
    };
    for (const auto& c : cases) {
        TournamentRun run;
        run.tournament.StartLevel(1);
        run.tournament.SetElapsedTime(c.elapsed);
        run.tournament.Update(c.dt);
        EXPECT_EQ(run.tournament.GetElapsedTime(), c.elapsed + c.dt) << c.elapsed;
        EXPECT_EQ(run.tournament.IsTimeUp(), c.timeUp) << c.elapsed;
        EXPECT_EQ(run.recorder.events,
                  c.fired ? std::vector<std::string>{"time up 1"} : std::vector<std::string>{})
            << c.elapsed;
    }
}

TEST(GameStateTournament, TheClockMayStandAboveTheLimit) {
    TournamentRun run;
    // SetElapsedTime stores the value as given, with no clamping and no crossing logic; at 100 s,
    // exactly level 0's limit, time is not yet up.
    run.tournament.SetElapsedTime(100.0f);
    EXPECT_FALSE(run.tournament.IsTimeUp());
    run.tournament.SetElapsedTime(1000.0f);
    EXPECT_EQ(run.tournament.GetElapsedTime(), 1000.0f);
    EXPECT_TRUE(run.tournament.IsTimeUp());
}

TEST(GameStateTournament, CollectedSymbolsScoreGiveTimeBackAndPayTheBonus) {
    // 0.5 s and 3 points per unit, 50 overflow points; the bonus symbol 302 is worth 30.
    const struct {
        float elapsed;
        SymbolCode symbol;
        float amount;
        float elapsedAfter;
        int64_t score;
        int64_t paid;
        bool overflow;
    } cases[] = {
        {4.0f, 100, 20.0f, 0.0f, 50 + 60, 0, true},
        {20.0f, 100, 20.0f, 10.0f, 60, 0, false},
        {10.0f, 103, 20.0f, 0.0f, 60, 0, false},
        {4.0f, 302, 20.0f, 0.0f, 50 + 60, 600, true},
        // The bonus pays whenever it is collected, even past the limit.
        {500.0f, 302, 3.0f, 498.5f, 9, 90, false},
        // Other bonus crystals are not the run's.
        {50.0f, 301, 2.0f, 49.0f, 6, 0, false},
        {50.0f, 101, 2.9f, 48.55f, 8, 0, false},
    };
    for (const auto& c : cases) {
        TournamentRun run;
        run.tournament.SetElapsedTime(c.elapsed);
        const int64_t account = run.Account().GetAccount();
        run.tournament.OnSymbolCollected(c.symbol, c.amount);
        EXPECT_FLOAT_EQ(run.tournament.GetElapsedTime(), c.elapsedAfter) << c.elapsed << " " << c.symbol;
        EXPECT_EQ(run.tournament.GetScore(), c.score) << c.elapsed << " " << c.symbol;
        EXPECT_EQ(run.Account().GetAccount() - account, c.paid) << c.elapsed << " " << c.symbol;
        EXPECT_EQ(run.recorder.events,
                  c.overflow ? std::vector<std::string>{"overflow 50"} : std::vector<std::string>{})
            << c.elapsed << " " << c.symbol;
    }
}

TEST(GameStateTournament, ScoresStayWithinTheirRange) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // One collection's points are clamped to the 32-bit range before being added, and the total
    // saturates at the 64-bit maximum (kMax - 10 plus 30 gives kMax). A NaN or infinite product is
    // dropped rather than clamped, leaving the score at 7.
    const struct {
        float matchScore;
        float amount;
        int64_t scoreBefore;
        int64_t scoreAfter;
    } cases[] = {
        // One collection scores at most what 32 bits hold.
        {1e12f, 10.0f, 0, std::numeric_limits<int32_t>::max()},
        {-1e12f, 10.0f, 0, std::numeric_limits<int32_t>::min()},
        {3.0f, 10.0f, kMax - 10, kMax},
        {std::numeric_limits<float>::quiet_NaN(), 10.0f, 7, 7},
        {3.0f, std::numeric_limits<float>::quiet_NaN(), 7, 7},
        {3.0f, std::numeric_limits<float>::infinity(), 7, 7},
    };
    for (const auto& c : cases) {
        TournamentRun run;
        run.tuning->tournament.matchScore = c.matchScore;
        // With no time bonus the clock must stay at 5 s in every case, so only the score changes.
        run.tuning->tournament.matchTimeBonus = 0.0f;
        run.Change([&](GameStateTournament::Saved& saved) { saved.score = c.scoreBefore; });
        run.tournament.SetElapsedTime(5.0f);
        run.tournament.OnSymbolCollected(100, c.amount);
        EXPECT_EQ(run.tournament.GetScore(), c.scoreAfter) << c.matchScore << " " << c.amount;
        EXPECT_EQ(run.tournament.GetElapsedTime(), 5.0f) << c.matchScore << " " << c.amount;
    }
}

TEST(GameStateTournament, BonusTimeNeverTakesTheClockBelowZero) {
    // AddBonusTime subtracts from the elapsed time with a floor of 0; a negative bonus adds time,
    // turning 150 s into 155 s with no ceiling at the limit.
    const struct {
        float elapsed;
        float bonus;
        float after;
    } cases[] = {{30.0f, 10.0f, 20.0f}, {5.0f, 10.0f, 0.0f}, {10.0f, 10.0f, 0.0f}, {150.0f, -5.0f, 155.0f}};
    for (const auto& c : cases) {
        TournamentRun run;
        run.tournament.SetElapsedTime(c.elapsed);
        run.tournament.AddBonusTime(c.bonus);
        EXPECT_EQ(run.tournament.GetElapsedTime(), c.after) << c.elapsed << " " << c.bonus;
    }
}

TEST(GameStateTournament, EveryToolButTheOctopusIsUsableWhateverItsLevel) {
    TournamentRun run;
    for (const int32_t level : {0, 1, 2}) {
        // The shared tool levels do not matter in a tournament: each kind is Usable at levels 0, 1
        // and 2, and the Octopus is always Hidden.
        run.state->SetAllToolLevels(level);
        for (int32_t kind = 0; kind < kToolCount; ++kind) {
            const int32_t expected =
                kind == ToolKind::Octopus ? GameStateExtension::Hidden : GameStateExtension::Usable;
            EXPECT_EQ(run.tournament.GetToolState(kind), expected) << kind << " at level " << level;
        }
    }
}

TEST(GameStateTournament, TheSelectedToolStaysAToolKind) {
    const struct {
        int32_t selected;
        int32_t kept;
    } cases[] = {{0, 0}, {5, 5}, {8, 8}, {9, 8}, {-1, 0}};
    for (const auto& c : cases) {
        TournamentRun run;
        run.tournament.SetSelectedTool(c.selected);
        EXPECT_EQ(run.tournament.GetSelectedTool(), c.kept) << c.selected;
    }
}

TEST(GameStateTournament, ANewRunStartsOverAndKeepsTheBestScoresUnlessAsked) {
    for (const bool clearBest : {false, true}) {
        TournamentRun run;
        run.tournament.StartLevel(4);
        run.Change([](GameStateTournament::Saved& saved) {
            saved.score = 900;
            saved.levelTime = 30.0f;
            saved.levelSolved = true;
            saved.selectedTool = 6;
            saved.bestScores = {{400, 1000}};
        });
        run.CellAt(1, 6).symbol = 104;
        // The run is set running and the coin, account and remembered account get other values, so
        // the reset of each can be seen.
        run.tournament.SetRunState(true);
        run.Account().SetCoin(0);
        run.Account().SetAccount(5);
        run.Account().SetRememberedAccount(7);

        // ResetRun returns level, board, score, clock, solved flag, running state and tool to a
        // new run's values, and restores coin 2 and account 200 in both account fields. Only
        // clearBest decides whether the best scores are kept.
        run.tournament.ResetRun(clearBest);

        const GameStateTournament& tournament = run.tournament;
        EXPECT_EQ(tournament.GetLevel(), 0);
        EXPECT_EQ(run.PlayedBoardIndex(), 0);
        EXPECT_EQ(tournament.GetScore(), 0);
        EXPECT_EQ(tournament.GetRememberedScore(), 0);
        EXPECT_EQ(tournament.GetElapsedTime(), 0.0f);
        EXPECT_FALSE(tournament.IsLevelSolved());
        EXPECT_FALSE(tournament.IsRunning());
        EXPECT_EQ(tournament.GetSelectedTool(), 0);
        // A fresh draw of four symbols is made for the new run.
        EXPECT_EQ(tournament.GetSymbols().size(), 4u);
        // Nothing is carried over into a new run.
        EXPECT_EQ(run.CellAt(1, 6).symbol, Symbol::Empty);
        EXPECT_EQ(run.Account().GetCoin(), 2);
        EXPECT_EQ(run.Account().GetAccount(), 200);
        EXPECT_EQ(run.Account().GetRememberedAccount(), 200);
        if (clearBest) {
            EXPECT_THAT(tournament.GetBestScores(), IsEmpty());
        } else {
            EXPECT_THAT(tournament.GetBestScores(), ElementsAre(TournamentScoreRecord{400, 1000}));
        }
    }
}

TEST(GameStateTournament, OnlyARunThatScoredIsRecordedAndReported) {
    const struct {
        int64_t score;
        bool recorded;
    } cases[] = {{0, false}, {-5, false}, {1, true}, {1234, true}};
    // Installed once for all cases, so its report list is cleared at the start of each case.
    RecordingSocialCenter& center = RecordingSocialCenter::Install();
    kol::testing::FakeClock clock;
    // The fake calendar time becomes the time stored with a new best score.
    clock.calendarTime = 1700000000;
    for (const auto& c : cases) {
        center.reports.clear();
        TournamentRun run;
        run.Change([&](GameStateTournament::Saved& saved) {
            saved.score = c.score;
            saved.bestScores = {{50, 60}};
        });

        // RecordScore acts only on a score above 0. It appends {score, time} after the existing
        // best scores, reports the score under the id GetLeaderboardId gives, and records an
        // event. Scores of 0 and -5 change nothing.
        run.tournament.RecordScore();

        std::vector<TournamentScoreRecord> best{{50, 60}};
        std::vector<std::pair<std::string, int64_t>> reports;
        std::vector<std::string> events;
        if (c.recorded) {
            best.push_back({c.score, 1700000000});
            reports.emplace_back("Highscores_Ombrion_HD", c.score);
            events.push_back("recorded " + std::to_string(c.score));
        }
        EXPECT_EQ(run.tournament.GetBestScores(), best) << c.score;
        EXPECT_EQ(center.reports, reports) << c.score;
        EXPECT_EQ(run.recorder.events, events) << c.score;
    }
}

class LeaderboardTest : public ::testing::Test {
protected:
    // Re-detects the form factor after each case, because SetCurrentFormFactor changes it for the
    // whole process.
    void TearDown() override { kol::PlatformSingleton::GetInstance()->DetectFormFactor(); }
};

TEST_F(LeaderboardTest, TheHdBoardServesEveryFormFactorButM2) {
    const struct {
        const char* formFactor;
        const char* id;
    } cases[] = {{"PC", "Highscores_Ombrion_HD"},
                 {"M1", "Highscores_Ombrion_HD"},
                 {"M2", "Highscores_Ombrion"},
                 {"", "Highscores_Ombrion_HD"}};
    // Only M2 gets the plain id; PC, M1 and an empty form factor all get the HD one.
    for (const auto& c : cases) {
        kol::testing::SetCurrentFormFactor(c.formFactor);
        EXPECT_EQ(GameStateTournament::GetLeaderboardId(), c.id) << c.formFactor;
    }
}

}  // namespace
}  // namespace Ombrion
