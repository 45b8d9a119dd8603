/*
 * Each case starts a fresh adventure through the fixture's Start(), with the tuning set
 * beforehand. It moves the clock with SetElapsedTime or Update, feeds symbols through
 * OnSymbolCollected, and then reads the time limit, the clock, the LevelRecord, the bonus account
 * and the recorder's events. Cases are tables of small structs, one struct per behaviour, and
 * print their inputs when they fail. A fresh adventure's level 0 has a limit of 75 seconds, which
 * many of the expected numbers below build on. GetCurrentRecord answers with the minigame record
 * while a minigame is active and with the main record otherwise.
 */
#include "game/state/GameStateAdventure.h"

#include <array>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/state/tests/AdventureTest.h"

// The adventure's level in play: its time limit and clock, its tools, the
// resources and bonus symbols it collects, its goals and the minigame's
// danger clock.
namespace Ombrion {
namespace {

using testing::AdventureTest;

// Not a number; passed as a time or an amount to check that it is ignored, or that it counts as
// not reached.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ranges is what gets evaluated; levelTime is written into the tuning as the fallback.
struct FormulaCase {
    std::vector<LevelFormulaRange> ranges;
    std::vector<LevelFormulaRange> levelTime;
    int32_t levelIndex;
    float expected;
};

TEST_F(AdventureTest, EvaluatesTheFirstRangeHoldingTheLevelElseTheFirstLevelTimeRange) {
    const std::vector<LevelFormulaRange> sixtyAndFive = {{1, 10, 60.0f, 5.0f}};
    const std::vector<LevelFormulaRange> goals = {
        {1, 3, 10.0f, 2.0f}, {5, 6, 100.0f, -1.0f}, {2, 8, 7.0f, 0.0f}};
    const FormulaCase cases[] = {
        {sixtyAndFive, sixtyAndFive, 0, 60.0f},
        {sixtyAndFive, sixtyAndFive, 9, 105.0f},
        {sixtyAndFive, sixtyAndFive, 10, 110.0f},
        {goals, sixtyAndFive, 0, 10.0f},
        {goals, sixtyAndFive, 2, 14.0f},
        // Level 4 lies only in the third range; the first that holds it counts.
        {goals, sixtyAndFive, 3, 7.0f},
        {goals, sixtyAndFive, 5, 99.0f},
        // Level 9 is in no range of the goals: the level time's first range answers.
        {goals, sixtyAndFive, 8, 100.0f},
        {goals, {}, 8, 0.0f},
        {{}, {}, 0, 0.0f},
        {{}, sixtyAndFive, 2, 70.0f},
        {sixtyAndFive, sixtyAndFive, -1, 55.0f},
        {{{1, std::numeric_limits<int32_t>::max(), 1.0f, 0.0f}},
         {},
         std::numeric_limits<int32_t>::max() - 1,
         1.0f},
        {sixtyAndFive, {}, std::numeric_limits<int32_t>::max(), 0.0f},
    };
    // A range {first, last, base, step} holds level numbers first to last, where the number is the
    // index plus 1, and gives base + step × (number − first). Index 5 is number 6 in {5, 6, 100,
    // −1}, so 100 − 1 = 99. Index −1 is number 0, which lies outside every range, so the
    // level-time range answers 60 + 5 × (0 − 1) = 55. With no range anywhere the result is 0.
    for (const FormulaCase& c : cases) {
        tuning->adventure.levelTime = c.levelTime;
        Start();
        EXPECT_FLOAT_EQ(Adventure().EvaluateFormula(c.ranges, c.levelIndex), c.expected)
            << "level index " << c.levelIndex;
    }
}

// Level 2's time is 60 + 5 × 2 = 70, plus 15 per step of more time. An active minigame uses its
// own limit of 20, which is also its bonus pay limit.
TEST_F(AdventureTest, TimeLimitAddsTheMoreTimeStepsOfTheMainLevel) {
    GameStateAdventure& adventure = Start();
    adventure.StartLevel(2);
    adventure.GetMainRecord().moreTimeCounter = 3;
    EXPECT_FLOAT_EQ(adventure.GetTimeLimit(), 70.0f + 3 * 15.0f);
    adventure.SetMinigameActive(true);
    EXPECT_FLOAT_EQ(adventure.GetTimeLimit(), 20.0f);
    EXPECT_FLOAT_EQ(adventure.GetBonusPayLimit(), 20.0f);
}

struct MoreTimeCase {
    std::vector<LevelFormulaRange> levelTime;
    bool minigame;
    int32_t counter;
    float elapsed;
    float expectedElapsed;
    float expectedLimit;
};

TEST_F(AdventureTest, MoreTimeKeepsTheShareUsedPlusAThousandth) {
    const std::vector<LevelFormulaRange> sixty = {{1, 10, 60.0f, 5.0f}};
    const MoreTimeCase cases[] = {
        {sixty, false, 0, 30.0f, 37.575f, 75.0f},
        {sixty, false, 0, 0.0f, 0.075f, 75.0f},
        {sixty, false, 1, 75.0f, 90.0f, 90.0f},
        // The minigame's limit stays: only the thousandth is added.
        {sixty, true, 1, 10.0f, 10.02f, 20.0f},
        // No limit: no share of it is used, so the new step is all there.
        {{}, false, 0, 0.0f, 0.015f, 15.0f},
        {{}, false, 0, 5.0f, 0.015f, 15.0f},
    };
    // TakeMoreTime raises the limit and scales the clock so that it keeps the share already used,
    // plus 0.001. For example, 30 of 60 is 0.5, so the clock becomes 0.501 × 75 = 37.575. With 75
    // of 75 used, 1.001 × 90 is held at the new limit of 90.
    for (const MoreTimeCase& c : cases) {
        tuning->adventure.levelTime = c.levelTime;
        GameStateAdventure& adventure = Start();
        if (c.minigame) {
            StartActiveMinigame(0);
        }
        LevelRecord& record = adventure.GetCurrentRecord();
        record.moreTimeCounter = c.counter;
        record.levelTime = c.elapsed;
        adventure.TakeMoreTime();
        EXPECT_EQ(record.moreTimeCounter, c.counter + 1);
        EXPECT_FLOAT_EQ(adventure.GetTimeLimit(), c.expectedLimit) << "elapsed " << c.elapsed;
        EXPECT_FLOAT_EQ(adventure.GetElapsedTime(), c.expectedElapsed) << "elapsed " << c.elapsed;
    }
}

struct TimeUpCase {
    bool timed;
    bool minigame;
    float set;
    float expectedElapsed;
    bool expectedTimeUp;
};

// SetElapsedTime holds the clock at the limit, but time is only up in timed play or in a minigame.
TEST_F(AdventureTest, ElapsedTimeStopsAtTheLimitAndOnlyTimedPlayOrTheMinigameRunsOut) {
    // Level 0 with one step of more time: 60 + 15 seconds.
    const TimeUpCase cases[] = {
        {true, false, 74.9f, 74.9f, false},
        {true, false, 75.0f, 75.0f, true},
        {true, false, 500.0f, 75.0f, true},
        {false, false, 500.0f, 75.0f, false},
        {false, true, 19.0f, 19.0f, false},
        {false, true, 25.0f, 20.0f, true},
        {true, true, 20.0f, 20.0f, true},
        // Not a number leaves the clock as it was.
        {true, false, kNaN, 10.0f, false},
    };
    for (const TimeUpCase& c : cases) {
        GameStateAdventure& adventure = Start();
        adventure.SetTimedMode(c.timed);
        if (c.minigame) {
            StartActiveMinigame(0);
        }
        // The clock is set to 10 first so that the not-a-number case has a value to leave in
        // place.
        adventure.SetElapsedTime(10.0f);
        adventure.SetElapsedTime(c.set);
        EXPECT_FLOAT_EQ(adventure.GetElapsedTime(), c.expectedElapsed) << c.set;
        EXPECT_EQ(adventure.IsTimeUp(), c.expectedTimeUp) << c.set;
    }
}

// Update adds each step to the clock: 74 + 0.5 + 0.5 reaches 75. The time-up event fires only
// once, even though a third update follows.
TEST_F(AdventureTest, TimedLevelReportsTimeUpOnceWhenTheClockReachesTheLimit) {
    GameStateAdventure& adventure = Start();
    adventure.Update(74.0f);
    EXPECT_TRUE(recorder.events.empty());
    adventure.Update(0.5f);
    adventure.Update(0.5f);
    adventure.Update(0.5f);
    EXPECT_FLOAT_EQ(adventure.GetElapsedTime(), 75.0f);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"time up 0"});
}

// In zen play the clock still stops at the limit of 75, but nothing is fired.
TEST_F(AdventureTest, ZenLevelRunsItsClockButNeverTimesOut) {
    GameStateAdventure& adventure = Start();
    adventure.SetTimedMode(false);
    adventure.Update(1000.0f);
    EXPECT_FLOAT_EQ(adventure.GetElapsedTime(), 75.0f);
    EXPECT_FALSE(adventure.IsTimeUp());
    EXPECT_TRUE(recorder.events.empty());
}

// Update checks stoneDelivered. The first update after it is set solves the level and fires one
// event, and neither that update nor any later one moves the clock past 1.0.
TEST_F(AdventureTest, DeliveredStoneSolvesTheLevelOnceAndStopsItsClock) {
    GameStateAdventure& adventure = Start();
    adventure.Update(1.0f);
    EXPECT_FALSE(adventure.IsLevelSolved());
    adventure.GetMainRecord().stoneDelivered = true;
    adventure.Update(1.0f);
    adventure.Update(100.0f);
    EXPECT_TRUE(adventure.IsLevelSolved());
    EXPECT_FLOAT_EQ(adventure.GetElapsedTime(), 1.0f);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"solved 0"});
}

struct ToolStateCase {
    bool timed;
    bool minigame;
    int32_t kind;
    int32_t level;
    int32_t expected;
};

// Tools are hidden at level 0 and for kinds outside 0 to kToolCount − 1. Time is offered only in
// timed play, and in a minigame it is shown but not usable. Octopus is offered only in zen play.
TEST_F(AdventureTest, ToolStatesFollowTheModeTheMinigameAndTheLevels) {
    const ToolStateCase cases[] = {
        {true, false, ToolKind::Breaktile, 0, GameStateExtension::Hidden},
        {true, false, ToolKind::Breaktile, 1, GameStateExtension::Usable},
        {true, false, ToolKind::Meteor, 2, GameStateExtension::Usable},
        {true, false, ToolKind::Time, 1, GameStateExtension::Usable},
        {true, false, ToolKind::Time, 0, GameStateExtension::Hidden},
        {true, false, ToolKind::Octopus, 2, GameStateExtension::Hidden},
        {false, false, ToolKind::Time, 2, GameStateExtension::Hidden},
        {false, false, ToolKind::Octopus, 2, GameStateExtension::Usable},
        {false, false, ToolKind::Octopus, 0, GameStateExtension::Hidden},
        {true, true, ToolKind::Time, 0, GameStateExtension::ShownNotUsable},
        {true, true, ToolKind::Time, 2, GameStateExtension::ShownNotUsable},
        {true, true, ToolKind::Bolt, 1, GameStateExtension::Usable},
        {true, true, ToolKind::Octopus, 1, GameStateExtension::Hidden},
        {false, true, ToolKind::Time, 1, GameStateExtension::Hidden},
        {false, true, ToolKind::Octopus, 1, GameStateExtension::Usable},
        {true, false, -1, 1, GameStateExtension::Hidden},
        {true, false, kToolCount, 1, GameStateExtension::Hidden},
    };
    for (const ToolStateCase& c : cases) {
        GameStateAdventure& adventure = Start();
        adventure.SetTimedMode(c.timed);
        adventure.SetMinigameActive(c.minigame);
        state->SetAllToolLevels(c.level);
        EXPECT_EQ(adventure.GetToolState(c.kind), c.expected)
            << "kind " << c.kind << " level " << c.level << (c.timed ? " timed" : " zen")
            << (c.minigame ? " minigame" : "");
    }
}

// The first three board symbols are resource slots 0 to 2, and amounts add up per slot (3 + 4 =
// 7). symbols[3] and the stone leave the amounts and the account alone.
TEST_F(AdventureTest, CollectedResourcesCountTowardTheirSlotAndOtherSymbolsAreIgnored) {
    GameStateAdventure& adventure = Start();
    const std::vector<SymbolCode> symbols = adventure.GetMainRecord().board->GetSymbols();
    ASSERT_EQ(symbols.size(), 5u);
    adventure.OnSymbolCollected(symbols[2], 3.0f);
    adventure.OnSymbolCollected(symbols[0], 8.0f);
    adventure.OnSymbolCollected(symbols[2], 4.0f);
    adventure.OnSymbolCollected(symbols[3], 20.0f);
    adventure.OnSymbolCollected(Symbol::Stone, 20.0f);
    EXPECT_EQ(adventure.GetMainRecord().resAmount, (std::array<float, 3>{8.0f, 0.0f, 7.0f}));
    EXPECT_EQ(adventure.GetResourceIndex(symbols[1]), 1);
    EXPECT_EQ(adventure.GetResourceIndex(symbols[3]), -1);
    EXPECT_EQ(adventure.GetResourceIndex(symbols[4]), -1);
    EXPECT_EQ(Account().GetAccount(), 100);
}

struct BonusCase {
    float elapsed;
    float bonusTime;
    int64_t expectedAccount;
};

TEST_F(AdventureTest, BonusSymbolsPayOnlyUpToTheBaseTimeLessTheTimeGivenBack) {
    // Level 0 has 60 base seconds; coin 1 is worth 20 per symbol.
    const BonusCase cases[] = {
        {0.0f, 0.0f, 160},   {60.0f, 0.0f, 160}, {60.5f, 0.0f, 100}, {50.0f, 10.0f, 160},
        {50.5f, 10.0f, 100}, {0.0f, 60.0f, 160}, {0.5f, 60.0f, 100}, {0.0f, 100.0f, 160},
    };
    // A bonus symbol pays while the clock is at most 60 minus bonusTime. With 10 seconds given
    // back, a clock of 50 pays and 50.5 does not; a payment of 3 × 20 = 60 makes 160. With 100
    // given back the limit stays at 0 rather than going below it, and a clock of 0 still pays.
    for (const BonusCase& c : cases) {
        GameStateAdventure& adventure = Start();
        Account().SetCoin(1);
        adventure.StartLevel(0);
        adventure.GetMainRecord().bonusTime = c.bonusTime;
        adventure.SetElapsedTime(c.elapsed);
        EXPECT_GE(adventure.GetBonusPayLimit(), 0.0f);
        adventure.OnSymbolCollected(301, 3.0f);
        EXPECT_EQ(Account().GetAccount(), c.expectedAccount) << c.elapsed << " " << c.bonusTime;
    }
}

// On a fresh adventure the board's bonus symbol is 300, paying 10 per unit (2.5 gives 25), while
// 301 pays nothing.
TEST_F(AdventureTest, OnlyTheBoardsOwnBonusSymbolPays) {
    GameStateAdventure& adventure = Start();
    adventure.OnSymbolCollected(301, 3.0f);
    EXPECT_EQ(Account().GetAccount(), 100);
    adventure.OnSymbolCollected(300, 2.5f);
    EXPECT_EQ(Account().GetAccount(), 125);
}

struct BonusTimeCase {
    float elapsed;
    float given;
    float expectedElapsed;
    float expectedBonus;
};

TEST_F(AdventureTest, TimeGivenBackNeverExceedsTheTimeUsed) {
    const BonusTimeCase cases[] = {
        {30.0f, 10.0f, 20.0f, 12.0f}, {5.0f, 10.0f, 0.0f, 7.0f}, {0.0f, 10.0f, 0.0f, 2.0f},
        {5.0f, -3.0f, 5.0f, 2.0f},    {5.0f, kNaN, 5.0f, 2.0f},
    };
    // AddBonusTime takes the given seconds off the clock, stopping at 0, and adds to bonusTime
    // only what was actually taken. With 5 elapsed and 10 given, 5 is added, so 2 becomes 7.
    // Negative or not-a-number amounts change nothing.
    for (const BonusTimeCase& c : cases) {
        GameStateAdventure& adventure = Start();
        adventure.GetMainRecord().bonusTime = 2.0f;
        adventure.SetElapsedTime(c.elapsed);
        adventure.AddBonusTime(c.given);
        EXPECT_FLOAT_EQ(adventure.GetElapsedTime(), c.expectedElapsed) << c.elapsed << " " << c.given;
        EXPECT_FLOAT_EQ(adventure.GetMainRecord().bonusTime, c.expectedBonus) << c.elapsed << " " << c.given;
    }
}

// Level 4's three goals are each 18 from the resource formula. A goal counts as reached when the
// amount is at least the goal. Slot 3 lies outside the three slots, so setting it is ignored and
// it reads 0.
TEST_F(AdventureTest, MainLevelGoalsComeFromTheResourceFormula) {
    GameStateAdventure& adventure = Start();
    adventure.StartLevel(4);
    for (int32_t index = 0; index < 3; ++index) {
        EXPECT_FLOAT_EQ(adventure.GetResourceAmount(index, true), 18.0f);
    }
    adventure.SetResourceAmount(1, 18.0f);
    adventure.SetResourceAmount(2, 17.5f);
    EXPECT_FALSE(adventure.IsResourceGoalReached(0));
    EXPECT_TRUE(adventure.IsResourceGoalReached(1));
    EXPECT_FALSE(adventure.IsResourceGoalReached(2));
    adventure.SetResourceAmount(3, 100.0f);
    EXPECT_EQ(adventure.GetResourceAmount(3, false), 0.0f);
}

struct GoalCase {
    float goal;
    float amount;
    bool expected;
};

// A goal of zero or below counts as reached whatever the amount, not-a-number included. A positive
// goal is never reached by not-a-number. levelResAmount is set before Start() so that the new
// adventure reads it.
TEST_F(AdventureTest, GoalOfZeroOrBelowCountsAsReached) {
    const GoalCase cases[] = {
        {10.0f, 9.5f, false}, {10.0f, 10.0f, true}, {10.0f, kNaN, false}, {0.0f, 0.0f, true},
        {0.0f, -1.0f, true},  {-4.0f, -5.0f, true}, {0.0f, kNaN, true},
    };
    for (const GoalCase& c : cases) {
        tuning->adventure.levelResAmount = {{1, 10, c.goal, 0.0f}};
        GameStateAdventure& adventure = Start();
        adventure.SetResourceAmount(0, c.amount);
        EXPECT_EQ(adventure.IsResourceGoalReached(0), c.expected) << c.goal << " " << c.amount;
    }
}

// Minigame 2 has a goal of 30 on slot 0 and no goal on the other slots. Solving is detected in
// Update, applies only to the minigame record, and fires once over two updates.
TEST_F(AdventureTest, MinigameIsSolvedOnceItsGoalSymbolReachesTheGoal) {
    GameStateAdventure& adventure = Start();
    StartActiveMinigame(2);
    recorder.events.clear();
    EXPECT_FLOAT_EQ(adventure.GetResourceAmount(0, true), 30.0f);
    EXPECT_EQ(adventure.GetResourceAmount(1, true), 0.0f);
    EXPECT_EQ(adventure.GetResourceAmount(2, true), 0.0f);
    adventure.OnSymbolCollected(GameStateAdventure::kMinigameGoalSymbol, 29.0f);
    adventure.Update(0.1f);
    EXPECT_FALSE(adventure.IsLevelSolved());
    adventure.OnSymbolCollected(GameStateAdventure::kMinigameGoalSymbol, 1.0f);
    adventure.Update(0.1f);
    adventure.Update(0.1f);
    EXPECT_TRUE(adventure.IsLevelSolved());
    EXPECT_FALSE(adventure.GetMainRecord().levelSolved);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"solved 0"});
}

// Both formula parts at 0 give a goal of 0, which counts as reached even with an amount of −1.
TEST_F(AdventureTest, MinigameWithAGoalOfZeroIsSolvedWhateverItsAmount) {
    tuning->adventure.minigameResAmountA = 0.0f;
    tuning->adventure.minigameResAmountB = 0.0f;
    GameStateAdventure& adventure = Start();
    StartActiveMinigame(0);
    adventure.SetResourceAmount(0, -1.0f);
    adventure.Update(0.1f);
    EXPECT_TRUE(adventure.IsLevelSolved());
}

struct DangerCell {
    CellPosition position;
    bool busy = false;
};

// name labels a failure; grows tells whether the clock should advance instead of resetting.
struct DangerCase {
    std::string name;
    std::vector<DangerCell> cells;
    bool grows;
};

TEST_F(AdventureTest, DangerClockRunsWhileAColumnHoldsSettledSymbolsInRowsTwoAndThree) {
    // The minigame board is 6 × 5 real cells in columns 1 to 6 and rows 1 to
    // 5, with border cells in column 0.
    const DangerCase cases[] = {
        {"both rows of one column", {{{3, 2}}, {{3, 3}}}, true},
        {"the first real column", {{{1, 2}}, {{1, 3}}}, true},
        {"only row 2", {{{3, 2}}}, false},
        {"only row 3", {{{3, 3}}}, false},
        {"rows of two columns", {{{2, 2}}, {{3, 3}}}, false},
        {"rows 3 and 4", {{{3, 3}}, {{3, 4}}}, false},
        {"rows 1 and 2", {{{3, 1}}, {{3, 2}}}, false},
        {"a busy cell", {{{3, 2}, true}, {{3, 3}}}, false},
        {"border cells", {{{0, 2}}, {{0, 3}}}, false},
    };
    for (const DangerCase& c : cases) {
        GameStateAdventure& adventure = Start();
        StartActiveMinigame(0);
        Field& board = *adventure.GetMinigameRecord().board;
        for (const DangerCell& cell : c.cells) {
            Cell* target = board.GetCell(cell.position);
            ASSERT_NE(target, nullptr) << c.name;
            target->symbol = 101;
            target->busy = cell.busy ? 1 : 0;
        }
        // The clock starts at 5, so growing by the 0.5 step gives 5.5, and any case that does not
        // grow resets it to 0. It grows only when one real column holds a settled, not busy,
        // symbol in both row 2 and row 3.
        adventure.SetElapsedTime(5.0f);
        adventure.Update(0.5f);
        EXPECT_FLOAT_EQ(adventure.GetElapsedTime(), c.grows ? 5.5f : 0.0f) << c.name;
    }
}

// With symbols in rows 2 and 3 of column 4, 19.5 + 1 reaches the limit of 20 without firing an
// event. Once the clock has run out it stays at 20, even after the column is cleared.
TEST_F(AdventureTest, DangerClockThatRanOutStaysAndFiresNothing) {
    GameStateAdventure& adventure = Start();
    StartActiveMinigame(0);
    recorder.events.clear();
    Field& board = *adventure.GetMinigameRecord().board;
    board.GetCell({4, 2})->symbol = 102;
    board.GetCell({4, 3})->symbol = 103;
    adventure.Update(19.5f);
    EXPECT_FALSE(adventure.IsTimeUp());
    adventure.Update(1.0f);
    EXPECT_TRUE(adventure.IsTimeUp());
    board.GetCell({4, 3})->symbol = Symbol::Empty;
    adventure.Update(1.0f);
    EXPECT_FLOAT_EQ(adventure.GetElapsedTime(), 20.0f);
    EXPECT_TRUE(recorder.events.empty());
}

}  // namespace
}  // namespace Ombrion
