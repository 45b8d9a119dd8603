/*
 * GameStateStatistics collects totals, per-mode values and per-level lists in a Saved value. It
 * takes them from the events a GameState fires (level ended, time up, level changed, level
 * started) and from ChargeTool. The fixture builds that state from a three-level test tuning and
 * fires the events itself through Fire, as the game would. Per-level values are recorded when a
 * level ends, and they become usage events only through a later LogAdventureLevel or
 * LogTournamentRun call, which writes to a logger that the fixture captures and can switch off.
 * Saved values go to and from XML, and the per-level lists are written there only when usage
 * statistics are on.
 */
#include "game/state/GameStateStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/testing/ParseXml.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateTournament.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion {
namespace {

// Three adventure levels, so the per-level lists hold four entries: the
// levels 0 to 2 and minigame number 0.
class GameStateStatisticsTest : public ::testing::Test {
protected:
    GameStateStatistics& Statistics() { return state->GetStatistics(); }
    const GameStateStatistics::Saved& Values() { return state->GetStatistics().GetValues(); }
    GameStateAdventure& Adventure() { return state->GetAdventure(); }

    // Fires OnLevelEnded on the state with the given mode, as happens when a level ends in play.
    void FireLevelEnded(int32_t mode) { state->Fire(&GameStateEventSink::OnLevelEnded, *state, mode); }
    void FireTimeUp(int32_t mode) { state->Fire(&GameStateEventSink::OnTimeUp, *state, mode); }
    // Changes only the level and the score of the tournament's captured run and restores it, then
    // sets the clock, so the statistics read a run with exactly these values.
    void SetTournamentRun(int32_t level, int64_t score, float elapsed) {
        GameStateTournament& tournament = state->GetTournament();
        GameStateTournament::Saved run = tournament.Capture();
        run.level = level;
        run.score = score;
        tournament.Restore(run);
        tournament.SetElapsedTime(elapsed);
    }
    // The resources of the current adventure level whose goals are reached.
    void ReachResourceGoals(int32_t reached) {
        // Slots below reached get exactly their goal and the rest get one less. With positive
        // goals this makes exactly reached goals count; a goal of zero or below would count either
        // way.
        for (int32_t k = 0; k < 3; ++k) {
            const float goal = Adventure().GetResourceAmount(k, true);
            Adventure().SetResourceAmount(k, k < reached ? goal : goal - 1.0f);
        }
    }
    void SetSaved(const GameStateStatistics::Saved& saved) { Statistics().Restore(saved); }

    // Declared before state, so the logger is constructed before the state and destroyed after it.
    testing::ScopedStatisticsLogger usage;
    kol::RefCounterPtr<GameState> state = testing::MakeTestGameState(testing::MakeTestTuning(3));
};

// A last bonus level of −1 means no tool was charged in that mode. Mode 2 is neither mode and also
// reads −1.
TEST_F(GameStateStatisticsTest, NewStatisticsAreEmptyWithAPerLevelEntryForEveryLevelAndTheMinigame) {
    const GameStateStatistics::Saved& values = Values();
    EXPECT_EQ(values.levelSolveAttempts, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(values.levelBonusUsed, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(values.levelStars, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(Statistics().GetLastBonusLevel(GameMode::Adventure), -1);
    EXPECT_EQ(Statistics().GetLastBonusLevel(GameMode::Tournament), -1);
    EXPECT_EQ(Statistics().GetLastBonusLevel(2), -1);
    EXPECT_EQ(values.totalGamesPlayed, 0);
}

// The mean is updated per run: (500 + 1000) / 2 = 750, then (750 × 2 + 150) / 3 = 550. A time-up
// in adventure mode counts no tournament.
TEST_F(GameStateStatisticsTest, TournamentRunsKeepARunningMeanAndTheHighScore) {
    SetTournamentRun(0, 500, 10.0f);
    FireTimeUp(GameMode::Tournament);
    EXPECT_EQ(Values().tournamentsPlayed, 1);
    EXPECT_DOUBLE_EQ(Values().averageTournamentScore, 500.0);

    SetTournamentRun(0, 1000, 10.0f);
    FireTimeUp(GameMode::Tournament);
    EXPECT_EQ(Values().tournamentsPlayed, 2);
    EXPECT_DOUBLE_EQ(Values().averageTournamentScore, 750.0);
    EXPECT_EQ(Values().highTournamentScore, 1000);

    SetTournamentRun(0, 150, 10.0f);
    FireTimeUp(GameMode::Tournament);
    EXPECT_DOUBLE_EQ(Values().averageTournamentScore, 550.0);
    EXPECT_EQ(Values().lastTournamentScore, 150);
    EXPECT_EQ(Values().highTournamentScore, 1000);

    FireTimeUp(GameMode::Adventure);
    EXPECT_EQ(Values().tournamentsPlayed, 3);
}

// A loaded negative count restarts the mean at the new score of 900. At the int32 maximum the
// count stays put instead of wrapping, and the mean stays finite in every case.
TEST_F(GameStateStatisticsTest, RunningMeanStaysANumberWhateverCountWasLoaded) {
    for (const int32_t played :
         {-1, -7, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        SCOPED_TRACE(played);
        GameStateStatistics::Saved saved;
        saved.tournamentsPlayed = played;
        saved.averageTournamentScore = 300.0;
        SetSaved(saved);
        SetTournamentRun(0, 900, 1.0f);
        FireTimeUp(GameMode::Tournament);
        EXPECT_TRUE(std::isfinite(Values().averageTournamentScore));
        if (played < 0) {
            EXPECT_DOUBLE_EQ(Values().averageTournamentScore, 900.0);
        } else {
            EXPECT_EQ(Values().tournamentsPlayed, played);
        }
    }
}

// What one adventure level, one tournament level and a tool in each mode leave
// behind, with the usage statistics on and off.
TEST_F(GameStateStatisticsTest, UsageStatisticsSwitchedOffKeepOnlyTheTotals) {
    // With usage off, only the totals move. With usage on, the per-level lists, the last bonus
    // levels and the per-mode level, time and score also fill in, and the two log calls send nine
    // events.
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        usage->enabled = enabled;
        usage->events.clear();
        Statistics().ResetStatistics();
        Adventure().StartLevel(1);
        Adventure().SetElapsedTime(75.0f);
        SetTournamentRun(2, 640, 33.5f);

        // Each charge counts in totalBonusUsed whether usage is on or off.
        state->ChargeTool(ToolKind::Bolt, GameMode::Adventure);
        FireLevelEnded(GameMode::Adventure);
        state->ChargeTool(ToolKind::Bolt, GameMode::Tournament);
        FireLevelEnded(GameMode::Tournament);
        Statistics().AddPlayTime(12.0f);
        Statistics().LogAdventureLevel();
        Statistics().LogTournamentRun();

        const GameStateStatistics::Saved& values = Values();
        EXPECT_EQ(values.totalGamesPlayed, 2);
        EXPECT_EQ(values.totalBonusUsed, 2);
        EXPECT_FLOAT_EQ(values.totalPlayTime, 12.0f);
        EXPECT_EQ(values.levelSolveAttempts, (std::vector<int32_t>{0, enabled ? 1 : 0, 0, 0}));
        EXPECT_EQ(values.levelBonusUsed, (std::vector<int32_t>{0, enabled ? 1 : 0, 0, 0}));
        EXPECT_EQ(values.tournamentBonusUsed, enabled ? 1 : 0);
        EXPECT_EQ(Statistics().GetLastBonusLevel(GameMode::Adventure), enabled ? 1 : -1);
        EXPECT_EQ(Statistics().GetLastBonusLevel(GameMode::Tournament), enabled ? 0 : -1);
        // levelIndex, levelTime and levelScore are indexed by game mode.
        EXPECT_FLOAT_EQ(values.levelTime[GameMode::Adventure], enabled ? 75.0f : 0.0f);
        EXPECT_EQ(values.levelIndex[GameMode::Tournament], enabled ? 2 : 0);
        EXPECT_FLOAT_EQ(values.levelTime[GameMode::Tournament], enabled ? 33.5f : 0.0f);
        EXPECT_EQ(values.levelScore[GameMode::Tournament], enabled ? 640 : 0);
        EXPECT_EQ(usage->events.size(), enabled ? 9u : 0u);
    }
}

// During freeplay, an adventure charge counts only in totalBonusUsed and leaves the last bonus
// level at −1. Tournament charges are unaffected by freeplay.
TEST_F(GameStateStatisticsTest, ToolChargedDuringFreeplayCountsOnlyInTheTotal) {
    Adventure().StartLevel(2);
    Statistics().SetFreeplay(true);
    state->ChargeTool(ToolKind::Breaktile, GameMode::Adventure);
    state->ChargeTool(ToolKind::Breaktile, GameMode::Adventure);
    EXPECT_EQ(Values().totalBonusUsed, 2);
    EXPECT_EQ(Values().levelBonusUsed, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(Statistics().GetLastBonusLevel(GameMode::Adventure), -1);

    state->ChargeTool(ToolKind::Breaktile, GameMode::Tournament);
    EXPECT_EQ(Values().totalBonusUsed, 3);
    EXPECT_EQ(Values().tournamentBonusUsed, 1);
    EXPECT_EQ(Statistics().GetLastBonusLevel(GameMode::Tournament), 0);

    Statistics().SetFreeplay(false);
    state->ChargeTool(ToolKind::Breaktile, GameMode::Adventure);
    EXPECT_EQ(Values().levelBonusUsed, (std::vector<int32_t>{0, 0, 1, 0}));
    EXPECT_EQ(Statistics().GetLastBonusLevel(GameMode::Adventure), 2);
}

// With freeplay on, StartLevel(2) does not move the recorded index away from 1. The ended level
// counts as a game but adds no attempt.
TEST_F(GameStateStatisticsTest, FreeplayLevelCountsAsAGameButNotAsAnAttempt) {
    Adventure().StartLevel(1);
    Statistics().SetFreeplay(true);
    Adventure().StartLevel(2);
    FireLevelEnded(GameMode::Adventure);
    EXPECT_EQ(Values().totalGamesPlayed, 1);
    EXPECT_EQ(Values().levelIndex[GameMode::Adventure], 1);
    EXPECT_EQ(Values().levelSolveAttempts, (std::vector<int32_t>{0, 0, 0, 0}));
}

struct StarsCase {
    const char* name;
    bool minigame;
    bool solved;
    int32_t reachedGoals;
    int32_t starsBefore;
    int32_t expectedStars;
};

// Lets gtest print a case by its name.
void PrintTo(const StarsCase& test, std::ostream* out) {
    *out << test.name;
}

class GameStateStatisticsStarsTest : public GameStateStatisticsTest,
                                     public ::testing::WithParamInterface<StarsCase> {};

// When a solved main level ends, its reached goals are added to the stars already there (2 + 3 =
// 5). A solved minigame sets its stars to 1 whatever was there before. An unsolved level adds no
// stars and records a score of 0 instead of the account.
TEST_P(GameStateStatisticsStarsTest, EndOfASolvedLevelCountsItsStars) {
    const StarsCase& test = GetParam();
    GameStateStatistics::Saved saved = Statistics().Capture();
    saved.levelStars = {test.starsBefore, test.starsBefore, test.starsBefore, test.starsBefore};
    SetSaved(saved);
    state->GetBonusAccount(GameMode::Adventure).SetAccount(777);
    Adventure().StartLevel(1);
    if (test.minigame) {
        Adventure().SetMinigameActive(true);
        Adventure().StartMinigame(0);
    }
    ReachResourceGoals(test.reachedGoals);
    Adventure().GetCurrentRecord().levelSolved = test.solved;
    ASSERT_EQ(Adventure().IsLevelSolved(), test.solved);

    FireLevelEnded(GameMode::Adventure);

    // Main level 1 sits at index 1, and minigame 0 sits after the three levels at index 3.
    const size_t index = test.minigame ? 3 : 1;
    EXPECT_EQ(Values().levelIndex[GameMode::Adventure], static_cast<int32_t>(index));
    EXPECT_EQ(Values().levelSolveAttempts[index], 1);
    EXPECT_EQ(Values().levelStars[index], test.expectedStars);
    EXPECT_EQ(Values().levelScore[GameMode::Adventure], test.solved ? 777 : 0);
    EXPECT_EQ(Values().levelStars[0], test.starsBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameStateStatisticsStarsTest,
                         ::testing::Values(StarsCase{"MainLevelAllGoals", false, true, 3, 0, 3},
                                           StarsCase{"MainLevelTwoGoals", false, true, 2, 0, 2},
                                           StarsCase{"MainLevelNoGoal", false, true, 0, 0, 0},
                                           StarsCase{"MainLevelAddsToEarlierStars", false, true, 3, 2, 5},
                                           StarsCase{"MainLevelNotSolved", false, false, 3, 0, 0},
                                           StarsCase{"MinigameSetsOne", true, true, 0, 0, 1},
                                           StarsCase{"MinigameReplacesEarlierStars", true, true, 1, 4, 1},
                                           StarsCase{"MinigameNotSolved", true, false, 1, 0, 0}),
                         [](const ::testing::TestParamInfo<StarsCase>& info) {
                             return std::string(info.param.name);
                         });

// The state is rebuilt from a tuning whose resource goals are 0, so all three goals count as
// reached and level 1 earns 3 stars.
TEST_F(GameStateStatisticsTest, ResourceGoalOfZeroCountsAsReached) {
    const kol::RefCounterPtr<GameStateTuning> tuning = testing::MakeTestTuning(3);
    tuning->adventure.levelResAmount = {{1, 10, 0.0f, 0.0f}};
    state = testing::MakeTestGameState(tuning);
    Adventure().StartLevel(1);
    Adventure().GetMainRecord().levelSolved = true;
    FireLevelEnded(GameMode::Adventure);
    EXPECT_EQ(Values().levelStars, (std::vector<int32_t>{0, 3, 0, 0}));
}

// Minigame 2 has index 3 + 2 = 5, past the four-entry lists. The totals and the last bonus level
// still take it, but no list entry changes and no usage event is sent.
TEST_F(GameStateStatisticsTest, LevelIndexOutsideTheListsIsNotCounted) {
    Adventure().SetMinigameActive(true);
    Adventure().StartMinigame(2);
    Adventure().GetCurrentRecord().levelSolved = true;
    ASSERT_EQ(Values().levelIndex[GameMode::Adventure], 5);
    state->ChargeTool(ToolKind::Bolt, GameMode::Adventure);
    FireLevelEnded(GameMode::Adventure);
    EXPECT_EQ(Values().totalGamesPlayed, 1);
    EXPECT_EQ(Values().totalBonusUsed, 1);
    EXPECT_EQ(Statistics().GetLastBonusLevel(GameMode::Adventure), 5);
    EXPECT_EQ(Values().levelSolveAttempts, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(Values().levelBonusUsed, (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(Values().levelStars, (std::vector<int32_t>{0, 0, 0, 0}));
    Statistics().LogAdventureLevel();
    EXPECT_TRUE(usage->events.empty());

    // Loaded indexes of −1, 4 and the int32 maximum are likewise left uncounted and unlogged.
    for (const int32_t loadedIndex : {-1, 4, std::numeric_limits<int32_t>::max()}) {
        GameStateStatistics::Saved saved = Statistics().Capture();
        saved.levelIndex[GameMode::Adventure] = loadedIndex;
        SetSaved(saved);
        state->ChargeTool(ToolKind::Bolt, GameMode::Adventure);
        Statistics().LogAdventureLevel();
        EXPECT_EQ(Values().levelBonusUsed, (std::vector<int32_t>{0, 0, 0, 0})) << loadedIndex;
        EXPECT_TRUE(usage->events.empty()) << loadedIndex;
    }
}

// Outside freeplay, an adventure level change moves the recorded index and clears cheatUsed. In
// freeplay it does neither, and a tournament level change leaves the flag set.
TEST_F(GameStateStatisticsTest, LevelChangesFollowTheAdventureOutsideFreeplayAndClearTheCheat) {
    Adventure().StartLevel(2);
    EXPECT_EQ(Values().levelIndex[GameMode::Adventure], 2);
    Statistics().SetCheatUsed();
    Adventure().SetMinigameActive(true);
    Adventure().StartMinigame(0);
    EXPECT_EQ(Values().levelIndex[GameMode::Adventure], 3);
    EXPECT_FALSE(Values().cheatUsed);

    Statistics().SetCheatUsed();
    Statistics().SetFreeplay(true);
    Adventure().SetMinigameActive(false);
    Adventure().StartLevel(0);
    EXPECT_EQ(Values().levelIndex[GameMode::Adventure], 3);
    EXPECT_TRUE(Values().cheatUsed);
    state->Fire(&GameStateEventSink::OnLevelChanged, *state, GameMode::Tournament);
    EXPECT_TRUE(Values().cheatUsed);
}

// Only a tournament level start records the tournament level.
TEST_F(GameStateStatisticsTest, TournamentLevelStartRecordsTheLevel) {
    SetTournamentRun(6, 0, 0.0f);
    state->Fire(&GameStateEventSink::OnLevelStarted, *state, GameMode::Adventure);
    EXPECT_EQ(Values().levelIndex[GameMode::Tournament], 0);
    state->Fire(&GameStateEventSink::OnLevelStarted, *state, GameMode::Tournament);
    EXPECT_EQ(Values().levelIndex[GameMode::Tournament], 6);
}

// A cheat stops LogAdventureLevel from sending anything, and the next adventure level change
// clears it. The events name level index 1 as Level_2, bucket 62 seconds as 1-2 min and an account
// of 350 as 300-399.
TEST_F(GameStateStatisticsTest, AdventureLevelSendsItsUsageEventsUnlessACheatWasUsed) {
    Adventure().StartLevel(1);
    state->ChargeTool(ToolKind::Bolt, GameMode::Adventure);
    state->ChargeTool(ToolKind::Bolt, GameMode::Adventure);
    Adventure().SetElapsedTime(62.0f);
    ReachResourceGoals(2);
    Adventure().GetMainRecord().levelSolved = true;
    state->GetBonusAccount(GameMode::Adventure).SetAccount(350);
    FireLevelEnded(GameMode::Adventure);

    Statistics().SetCheatUsed();
    Statistics().LogAdventureLevel();
    EXPECT_TRUE(usage->events.empty());

    state->Fire(&GameStateEventSink::OnLevelChanged, *state, GameMode::Adventure);
    Statistics().LogAdventureLevel();
    EXPECT_EQ(usage->events, (std::vector<std::string>{"Level_2(Attempts,1)", "Level_2(Time,1-2 min)",
                                                       "Level_2(Bonus_account,300-399)",
                                                       "Level_2(Boni_Total,2)", "Level_2(Stars,2)"}));
}

// The tournament events give the level as 4 + 1, and the time and the score as they are.
TEST_F(GameStateStatisticsTest, TournamentRunSendsItsUsageEvents) {
    SetTournamentRun(4, 12345, 61.25f);
    state->ChargeTool(ToolKind::Bolt, GameMode::Tournament);
    FireLevelEnded(GameMode::Tournament);
    Statistics().LogTournamentRun();
    EXPECT_EQ(usage->events,
              (std::vector<std::string>{"Tournament(Level,5)", "Tournament(Time,61.25)",
                                        "Tournament(Score,12345)", "Tournament(Boni_Total,1)"}));
}

// AddPlayTime adds to both the period and the total. EndPlayPeriod clears the period and records
// it as the last and the longest, but periods of 0 and 0.000001 leave the last one unchanged.
// Not-a-number and infinite amounts are ignored.
TEST_F(GameStateStatisticsTest, PlayPeriodsKeepTheLastAndTheLongest) {
    struct Step {
        float played;
        float lastPlayTime;
        float longestPlayTime;
    };
    const std::vector<Step> steps{{0.0f, 0.0f, 0.0f},   {30.0f, 30.0f, 30.0f},     {10.0f, 10.0f, 30.0f},
                                  {0.0f, 10.0f, 30.0f}, {0.000001f, 10.0f, 30.0f}, {45.0f, 45.0f, 45.0f}};
    float total = 0.0f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.played);
        Statistics().AddPlayTime(step.played);
        total += step.played;
        EXPECT_FLOAT_EQ(Statistics().GetPeriodTime(), step.played);
        Statistics().EndPlayPeriod();
        EXPECT_FLOAT_EQ(Values().lastPlayTime, step.lastPlayTime);
        EXPECT_FLOAT_EQ(Values().longestPlayTime, step.longestPlayTime);
        EXPECT_EQ(Statistics().GetPeriodTime(), 0.0f);
    }
    EXPECT_FLOAT_EQ(Values().totalPlayTime, total);

    Statistics().AddPlayTime(std::numeric_limits<float>::quiet_NaN());
    Statistics().AddPlayTime(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(Values().totalPlayTime, total);
    EXPECT_EQ(Statistics().GetPeriodTime(), 0.0f);
}

// Reset is checked by comparing the saved XML with that of a fresh state built from the same
// tuning. The freeplay flag is the only value that is kept.
TEST_F(GameStateStatisticsTest, ResetClearsEverythingButTheFreeplayFlag) {
    testing::FillEveryPart(*state);
    Statistics().SetFreeplay(true);
    Statistics().AddPlayTime(5.0f);
    Statistics().ResetStatistics();
    const kol::RefCounterPtr<GameState> fresh = testing::MakeTestGameState(testing::MakeTestTuning(3));
    const kol::RefCounterPtr<kol::XmlNode> expected = kol::XmlFactory::CreateDocument("Statistics");
    fresh->GetStatistics().SaveToXml(*expected);
    const kol::RefCounterPtr<kol::XmlNode> actual = kol::XmlFactory::CreateDocument("Statistics");
    Statistics().SaveToXml(*actual);
    EXPECT_EQ(actual->GetText(), expected->GetText());
    EXPECT_EQ(Statistics().GetPeriodTime(), 0.0f);
    EXPECT_TRUE(Statistics().IsFreeplay());
}

// The range covers whole minutes m to m + 1, so 150 s, which is 2.5 minutes, gives 2-3 min.
// Negative and not-a-number times fall under 1 min. 6.0e7 s is 1e6 minutes, and numbers that large
// print in exponent form.
TEST(GameStateStatisticsFormat, PlayTimeIsTheMinuteRange) {
    const std::vector<std::pair<float, std::string>> cases{
        {0.0f, "<1 min"},
        {59.9f, "<1 min"},
        {60.0f, "1-2 min"},
        {150.0f, "2-3 min"},
        {3600.0f, "60-61 min"},
        {-30.0f, "<1 min"},
        {6.0e7f, "1e+06-1e+06 min"},
        {std::numeric_limits<float>::quiet_NaN(), "<1 min"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(GameStateStatistics::FormatPlayTime(seconds), text) << seconds;
    }
}

// The score is cut to its hundred toward zero: 350 gives 300-399, and −350 gives −300 to −300 + 99
// = −201. Large bounds print with six significant digits, so 1234500 and 1234599 appear as
// 1.2345e+06 and 1.2346e+06.
TEST(GameStateStatisticsFormat, ScoreRangeIsTheHundredTheScoreLiesIn) {
    const std::vector<std::pair<int64_t, std::string>> cases{
        {350, "300-399"},
        {0, "0-99"},
        {99, "0-99"},
        {100, "100-199"},
        {123456, "123400-123499"},
        {1234567, "1.2345e+06-1.2346e+06"},
        {-350, "-300--201"},
        {std::numeric_limits<int64_t>::max(), "9.22337e+18-9.22337e+18"}};
    for (const auto& [score, text] : cases) {
        EXPECT_EQ(GameStateStatistics::FormatScoreRange(score), text) << score;
    }
}

// Values for the XML checks. The attempts list ends in a zero that trimming drops, and the
// bonus-use list is all zeros so it is left out.
GameStateStatistics::Saved MakeFilledValues() {
    GameStateStatistics::Saved saved;
    saved.lastBonusLevel = {2, -1};
    saved.totalGamesPlayed = 11;
    saved.totalBonusUsed = 6;
    saved.totalPlayTime = 2000.5f;
    saved.longestPlayTime = 900.25f;
    saved.lastPlayTime = 300.0f;
    saved.tournamentsPlayed = 2;
    saved.lastTournamentScore = 1300;
    saved.highTournamentScore = 9876543210LL;
    saved.averageTournamentScore = 1100.5;
    saved.levelIndex = {2, 4};
    saved.levelTime = {42.25f, 12.0f};
    saved.levelScore = {4321, 1300};
    saved.cheatUsed = true;
    saved.tournamentBonusUsed = 3;
    saved.levelSolveAttempts = {1, 0, 2, 0};
    saved.levelBonusUsed = {0, 0, 0, 0};
    saved.levelStars = {3, 0, 1, 0};
    return saved;
}

// The expected text with the per-level lists left out, in the order in which Write emits the
// fields.
constexpr const char* kFilledText =
    "<LastBonusLevel><adventure>2</adventure><tournament>-1</tournament></LastBonusLevel>"
    "<TotalGamesPlayed>11</TotalGamesPlayed><TotalBonusUsed>6</TotalBonusUsed>"
    "<TotalPlayTime>2000.5</TotalPlayTime><LongestPlayTime>900.25</LongestPlayTime>"
    "<LastPlayTime>300</LastPlayTime><TournamentsPlayed>2</TournamentsPlayed>"
    "<LastTournamentScore>1300</LastTournamentScore><HighTournamentScore>9876543210</HighTournamentScore>"
    "<AverageTournamentScore>1100.5</AverageTournamentScore>"
    "<LevelIndex_adventure>2</LevelIndex_adventure><LevelTime_adventure>42.25</LevelTime_adventure>"
    "<LevelScore_adventure>4321</LevelScore_adventure>"
    "<LevelIndex_tournament>4</LevelIndex_tournament><LevelTime_tournament>12</LevelTime_tournament>"
    "<LevelScore_tournament>1300</LevelScore_tournament>"
    "<CheatUsed>true</CheatUsed><TournamentBonusUsed>3</TournamentBonusUsed>";

// Writes the values into a fresh "Statistics" document and returns its text.
std::string WriteText(const GameStateStatistics::Saved& saved) {
    const kol::RefCounterPtr<kol::XmlNode> element = kol::XmlFactory::CreateDocument("Statistics");
    saved.Write(*element);
    return element->GetText();
}

// With usage on, the lists follow the other values: attempts trimmed to 1,0,2, the all-zero bonus
// list omitted, and the stars written whole.
TEST_F(GameStateStatisticsTest, SavedElementWritesTheValuesInOrderAndTheListsOnlyWithUsageStatistics) {
    usage->enabled = false;
    EXPECT_EQ(WriteText(MakeFilledValues()), kFilledText);
    usage->enabled = true;
    EXPECT_EQ(WriteText(MakeFilledValues()), std::string(kFilledText) +
                                                 "<LevelSolveAttempts>1,0,2</LevelSolveAttempts>"
                                                 "<LevelStars>3,0,1,0</LevelStars>");
}

struct ListCase {
    std::vector<int32_t> list;
    // What the attempts and the bonus uses write, if anything.
    std::optional<std::string> text;
    // The stars are written whole.
    std::string starsText;
};

// Attempts and bonus uses are cut after their last non-zero entry, where −1 counts as non-zero,
// and are not written at all when every entry is zero. Stars keep all four entries.
TEST_F(GameStateStatisticsTest, PerLevelListsAreTrimmedAfterTheirLastNonZeroEntry) {
    const std::vector<ListCase> cases{{{0, 0, 0, 0}, std::nullopt, "0,0,0,0"},
                                      {{1, 0, 0, 0}, "1", "1,0,0,0"},
                                      {{0, 2, 0, 3}, "0,2,0,3", "0,2,0,3"},
                                      {{0, 0, -1, 0}, "0,0,-1", "0,0,-1,0"}};
    for (const ListCase& test : cases) {
        GameStateStatistics::Saved saved;
        saved.levelSolveAttempts = test.list;
        saved.levelBonusUsed = test.list;
        saved.levelStars = test.list;
        const kol::RefCounterPtr<kol::XmlNode> element = kol::XmlFactory::CreateDocument("Statistics");
        saved.Write(*element);
        kol::RefCounterPtr<kol::XmlNode> found;
        for (const char* key : {"LevelSolveAttempts", "LevelBonusUsed"}) {
            ASSERT_EQ(element->FindChild(key, found), test.text.has_value()) << key;
            if (test.text) {
                EXPECT_EQ(found->GetText(), *test.text) << key;
            }
        }
        ASSERT_TRUE(element->FindChild("LevelStars", found));
        EXPECT_EQ(found->GetText(), test.starsText);
    }
}

// A save, a reset and a load give back the values, with the lists padded back to four entries, and
// saving again yields the same text.
TEST_F(GameStateStatisticsTest, SavedElementSurvivesALoadAndSavesTheSameText) {
    SetSaved(MakeFilledValues());
    const kol::RefCounterPtr<kol::XmlNode> first = kol::XmlFactory::CreateDocument("Statistics");
    Statistics().SaveToXml(*first);

    Statistics().ResetStatistics();
    Statistics().LoadFromXml(*first);
    const GameStateStatistics::Saved& loaded = Values();
    EXPECT_EQ(loaded.levelSolveAttempts, (std::vector<int32_t>{1, 0, 2, 0}));
    EXPECT_EQ(loaded.levelStars, (std::vector<int32_t>{3, 0, 1, 0}));
    EXPECT_EQ(loaded.highTournamentScore, 9876543210LL);
    EXPECT_DOUBLE_EQ(loaded.averageTournamentScore, 1100.5);
    EXPECT_EQ(Statistics().GetLastBonusLevel(GameMode::Adventure), 2);
    EXPECT_TRUE(loaded.cheatUsed);

    const kol::RefCounterPtr<kol::XmlNode> second = kol::XmlFactory::CreateDocument("Statistics");
    Statistics().SaveToXml(*second);
    EXPECT_EQ(second->GetText(), first->GetText());
}

// Reading with 3 levels gives four-entry lists. Unparsable numbers, not-a-number, infinities and
// 1e39, which is too large for a float, all read as defaults. A list longer than four is cut, a
// bad entry reads 0, a short list is padded with zeros, and a missing list is all zeros.
TEST(GameStateStatisticsRead, MissingAndDamagedValuesReadAsTheDefaults) {
    const GameStateStatistics::Saved saved = GameStateStatistics::Saved::Read(
        *kol::testing::ParseXml(
            "<Statistics><TotalGamesPlayed>many</TotalGamesPlayed>"
            "<TotalPlayTime>nan</TotalPlayTime><LongestPlayTime>inf</LongestPlayTime>"
            "<LastPlayTime>1e39</LastPlayTime><LevelTime_adventure>-inf</LevelTime_adventure>"
            "<AverageTournamentScore>nan</AverageTournamentScore>"
            "<HighTournamentScore>high</HighTournamentScore>"
            "<LevelSolveAttempts>1,x,3,4,5,6</LevelSolveAttempts>"
            "<LevelBonusUsed>7</LevelBonusUsed></Statistics>"),
        3);
    EXPECT_EQ(saved.lastBonusLevel[GameMode::Adventure], -1);
    EXPECT_EQ(saved.lastBonusLevel[GameMode::Tournament], -1);
    EXPECT_EQ(saved.totalGamesPlayed, 0);
    EXPECT_EQ(saved.totalPlayTime, 0.0f);
    EXPECT_EQ(saved.longestPlayTime, 0.0f);
    EXPECT_EQ(saved.lastPlayTime, 0.0f);
    EXPECT_EQ(saved.levelTime[GameMode::Adventure], 0.0f);
    EXPECT_EQ(saved.averageTournamentScore, 0.0);
    EXPECT_EQ(saved.highTournamentScore, 0);
    EXPECT_FALSE(saved.cheatUsed);
    EXPECT_EQ(saved.levelSolveAttempts, (std::vector<int32_t>{1, 0, 3, 4}));
    EXPECT_EQ(saved.levelBonusUsed, (std::vector<int32_t>{7, 0, 0, 0}));
    EXPECT_EQ(saved.levelStars, (std::vector<int32_t>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace Ombrion
