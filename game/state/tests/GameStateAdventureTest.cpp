#include "game/state/GameStateAdventure.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/XmlFactory.h"
#include "engine/core/io/testing/StreamDoubles.h"
#include "game/state/GameState.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Copies the children of one element into another, leaving out the element at
// the path (from the document's root) and what it holds.
void CopyExcept(const kol::XmlNode& from, kol::XmlNode& to, const std::string& leftOutPath) {
    for (kol::RefCounterPtr<kol::XmlNode> child = from.GetFirstChildElement(); child;
         child = child->GetNextSiblingElement()) {
        if (child->GetPath() == leftOutPath) {
            continue;
        }
        const kol::RefCounterPtr<kol::XmlNode> copy = to.AddChild(child->GetName());
        if (child->GetFirstChildElement()) {
            CopyExcept(*child, *copy, leftOutPath);
        } else {
            copy->SetString("", child->GetText());
        }
    }
}

class AdventureTest : public ::testing::Test {
protected:
    // Makes the state over the tuning as the test has changed it.
    GameStateAdventure& Start() {
        state = testing::MakeTestGameState(tuning);
        subscription = kol::EventSubscription(*state, &recorder);
        return state->GetAdventure();
    }
    GameStateAdventure& Adventure() { return state->GetAdventure(); }
    BonusAccountState& Account() { return state->GetBonusAccount(GameMode::Adventure); }

    void StartActiveMinigame(int32_t number) {
        Adventure().SetMinigameActive(true);
        Adventure().StartMinigame(number);
    }

    kol::RefCounterPtr<GameStateTuning> tuning = testing::MakeTestTuning();
    kol::RefCounterPtr<GameState> state;
    testing::ProgressEventRecorder recorder;
    kol::EventSubscription subscription;
};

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
    for (const FormulaCase& c : cases) {
        tuning->adventure.levelTime = c.levelTime;
        Start();
        EXPECT_FLOAT_EQ(Adventure().EvaluateFormula(c.ranges, c.levelIndex), c.expected)
            << "level index " << c.levelIndex;
    }
}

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
        adventure.SetElapsedTime(10.0f);
        adventure.SetElapsedTime(c.set);
        EXPECT_FLOAT_EQ(adventure.GetElapsedTime(), c.expectedElapsed) << c.set;
        EXPECT_EQ(adventure.IsTimeUp(), c.expectedTimeUp) << c.set;
    }
}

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

TEST_F(AdventureTest, ZenLevelRunsItsClockButNeverTimesOut) {
    GameStateAdventure& adventure = Start();
    adventure.SetTimedMode(false);
    adventure.Update(1000.0f);
    EXPECT_FLOAT_EQ(adventure.GetElapsedTime(), 75.0f);
    EXPECT_FALSE(adventure.IsTimeUp());
    EXPECT_TRUE(recorder.events.empty());
}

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
    for (const BonusTimeCase& c : cases) {
        GameStateAdventure& adventure = Start();
        adventure.GetMainRecord().bonusTime = 2.0f;
        adventure.SetElapsedTime(c.elapsed);
        adventure.AddBonusTime(c.given);
        EXPECT_FLOAT_EQ(adventure.GetElapsedTime(), c.expectedElapsed) << c.elapsed << " " << c.given;
        EXPECT_FLOAT_EQ(adventure.GetMainRecord().bonusTime, c.expectedBonus) << c.elapsed << " " << c.given;
    }
}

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
        adventure.SetElapsedTime(5.0f);
        adventure.Update(0.5f);
        EXPECT_FLOAT_EQ(adventure.GetElapsedTime(), c.grows ? 5.5f : 0.0f) << c.name;
    }
}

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

TEST_F(AdventureTest, StartLevelDealsANewBoardAndKeepsTheMoreTimeSteps) {
    GameStateAdventure& adventure = Start();
    LevelRecord& record = adventure.GetMainRecord();
    record.levelSolved = true;
    record.stoneDelivered = true;
    record.levelTime = 12.0f;
    record.bonusTime = 4.0f;
    record.moreTimeCounter = 3;
    record.resAmount = {1.0f, 2.0f, 3.0f};
    Account().SetCoin(2);
    Account().SetAccount(555);
    const kol::RefCounterPtr<Field> oldBoard = record.board;
    adventure.StartLevel(1);
    EXPECT_EQ(record.level, 1);
    EXPECT_FALSE(record.levelSolved);
    EXPECT_FALSE(record.stoneDelivered);
    EXPECT_EQ(record.levelTime, 0.0f);
    EXPECT_EQ(record.bonusTime, 0.0f);
    EXPECT_EQ(record.moreTimeCounter, 3);
    EXPECT_EQ(record.resAmount, (std::array<float, 3>{}));
    EXPECT_EQ(Account().GetRememberedAccount(), 555);
    ASSERT_NE(record.board, oldBoard);
    EXPECT_EQ(record.board->GetSymbols().back(), 302);
    // Level 1 has one tile layer in each of its 36 cells.
    EXPECT_EQ(record.board->CountRemainingTiles(), 36);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"level changed 0"});
}

TEST_F(AdventureTest, LevelBeyondTheLastIsPlayedOnTheMinigameBoard) {
    GameStateAdventure& adventure = Start();
    adventure.StartLevel(7);
    EXPECT_TRUE(adventure.GetMainRecord().board->IsMinigame());
    adventure.StartLevel(-1);
    EXPECT_TRUE(adventure.GetMainRecord().board->IsMinigame());
}

TEST_F(AdventureTest, MinigameBoardLeadsWithItsGoalSymbol) {
    GameStateAdventure& adventure = Start();
    Account().SetAccount(321);
    adventure.GetMinigameRecord().levelTime = 7.0f;
    adventure.GetMinigameRecord().resAmount = {5.0f, 5.0f, 5.0f};
    StartActiveMinigame(1);
    const LevelRecord& record = adventure.GetMinigameRecord();
    EXPECT_EQ(record.level, 1);
    ASSERT_TRUE(record.board->IsMinigame());
    const std::vector<SymbolCode>& symbols = record.board->GetSymbols();
    ASSERT_EQ(symbols.size(), 5u);
    EXPECT_EQ(symbols[0], GameStateAdventure::kMinigameGoalSymbol);
    EXPECT_EQ(symbols[4], 300);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_GE(symbols[i], 100);
        EXPECT_LT(symbols[i], 106);
    }
    EXPECT_EQ(record.levelTime, 0.0f);
    EXPECT_EQ(record.resAmount, (std::array<float, 3>{}));
    EXPECT_EQ(Account().GetRememberedAccount(), 321);
    EXPECT_EQ(adventure.GetResourceIndex(GameStateAdventure::kMinigameGoalSymbol), 0);
    EXPECT_NE(adventure.GetMainRecord().board, record.board);
    EXPECT_EQ(recorder.events.back(), "level changed 0");
}

struct PaceCase {
    int32_t number;
    int32_t counter;
    float expectedDelay;
};

TEST_F(AdventureTest, MinigamePaceFollowsItsNumberAndTheMoreTimeSteps) {
    // Delay 1.5 − 0.1 per number, stretched by half of itself per step of more time.
    const PaceCase cases[] = {
        {0, 0, 1.5f},
        {0, 1, 2.25f},
        {2, 1, 1.95f},
        {3, 2, 2.4f},
    };
    for (const PaceCase& c : cases) {
        GameStateAdventure& adventure = Start();
        adventure.GetMinigameRecord().moreTimeCounter = c.counter;
        StartActiveMinigame(c.number);
        const Field& board = *adventure.GetMinigameRecord().board;
        EXPECT_FLOAT_EQ(board.GetGenerateDelay(), c.expectedDelay) << c.number << " " << c.counter;
        EXPECT_FLOAT_EQ(board.GetSpeedUpThreshold(), 0.3f);
        EXPECT_FLOAT_EQ(board.GetSpeedUpCoefficient(), 2.0f);
    }
}

TEST_F(AdventureTest, MinigamePaceStaysOneTheBoardCanSaveAndLoad) {
    const PaceCase cases[] = {
        // 1.5 − 0.1 × 15 = 0, and beyond it below 0.
        {15, 1, 0.01f},
        {20, 1, 0.01f},
        {0, -3, 0.01f},
    };
    for (const PaceCase& c : cases) {
        GameStateAdventure& adventure = Start();
        adventure.GetMinigameRecord().moreTimeCounter = c.counter;
        StartActiveMinigame(c.number);
        EXPECT_FLOAT_EQ(adventure.GetMinigameRecord().board->GetGenerateDelay(), c.expectedDelay);
        const kol::RefCounterPtr<kol::XmlNode> element = kol::XmlFactory::CreateDocument("Adventure");
        adventure.SaveToXml(*element);
        const GameStateAdventure::Saved loaded = GameStateAdventure::Saved::Read(*element);
        ASSERT_TRUE(loaded.minigame.has_value());
        EXPECT_FLOAT_EQ(loaded.minigame->board->GetGenerateDelay(), c.expectedDelay);
    }
    tuning->adventure.minigameSpeedA = 3e38f;
    tuning->adventure.minigameMoreTimeMult = 10.0f;
    GameStateAdventure& adventure = Start();
    StartActiveMinigame(0);
    EXPECT_EQ(adventure.GetMinigameRecord().board->GetGenerateDelay(), std::numeric_limits<float>::max());
}

TEST_F(AdventureTest, RestartGivesBackTheAccountOfTheLevelStartAndDealsAgain) {
    GameStateAdventure& adventure = Start();
    adventure.StartLevel(2);
    adventure.OnSymbolCollected(300, 4.0f);
    adventure.SetElapsedTime(30.0f);
    ASSERT_EQ(Account().GetAccount(), 140);
    const kol::RefCounterPtr<Field> oldBoard = adventure.GetMainRecord().board;
    recorder.events.clear();
    adventure.RestartLevel();
    EXPECT_EQ(Account().GetAccount(), 100);
    EXPECT_EQ(Account().GetRememberedAccount(), 100);
    EXPECT_EQ(adventure.GetMainRecord().level, 2);
    EXPECT_EQ(adventure.GetElapsedTime(), 0.0f);
    EXPECT_NE(adventure.GetMainRecord().board, oldBoard);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"level changed 0"});
}

TEST_F(AdventureTest, RestartOfTheMinigameStartsTheSameMinigameAgain) {
    GameStateAdventure& adventure = Start();
    adventure.StartLevel(1);
    Account().SetAccount(250);
    StartActiveMinigame(3);
    adventure.OnSymbolCollected(300, 1.0f);
    adventure.OnSymbolCollected(GameStateAdventure::kMinigameGoalSymbol, 6.0f);
    const kol::RefCounterPtr<Field> oldBoard = adventure.GetMinigameRecord().board;
    adventure.RestartLevel();
    EXPECT_TRUE(adventure.IsMinigameActive());
    EXPECT_EQ(Account().GetAccount(), 250);
    EXPECT_EQ(adventure.GetMinigameRecord().level, 3);
    EXPECT_EQ(adventure.GetResourceAmount(0, false), 0.0f);
    EXPECT_NE(adventure.GetMinigameRecord().board, oldBoard);
    EXPECT_EQ(adventure.GetMainRecord().level, 1);
}

TEST_F(AdventureTest, StatisticsLevelIndexCountsMinigamesAfterTheLevels) {
    GameStateAdventure& adventure = Start();
    adventure.StartLevel(2);
    EXPECT_EQ(adventure.GetStatisticsLevelIndex(), 2);
    StartActiveMinigame(1);
    EXPECT_EQ(adventure.GetStatisticsLevelIndex(), 3 + 1);
    adventure.GetMinigameRecord().level = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(adventure.GetStatisticsLevelIndex(), std::numeric_limits<int32_t>::max());
}

TEST_F(AdventureTest, FreeplayAccountIsTheFormulaTruncatedTowardZero) {
    struct Case {
        float a;
        float b;
        int32_t level;
        int64_t expected;
    };
    const Case cases[] = {
        {50.0f, 25.0f, 3, 125},
        {10.9f, 0.0f, 5, 10},
        {-10.9f, 0.0f, 5, -10},
        {0.0f, 1e30f, 1000, 9200000000000000000},
    };
    for (const Case& c : cases) {
        tuning->adventure.freeplayBonusAccountA = c.a;
        tuning->adventure.freeplayBonusAccountB = c.b;
        EXPECT_EQ(Start().GetFreeplayBonusAccount(c.level), c.expected) << c.a << " " << c.b;
    }
}

TEST_F(AdventureTest, FreeplayAvailableLevelOnlyRises) {
    GameStateAdventure& adventure = Start();
    EXPECT_EQ(adventure.GetFreeplayAvailableLevel(), -1);
    adventure.RaiseFreeplayAvailableLevel(4);
    adventure.RaiseFreeplayAvailableLevel(2);
    EXPECT_EQ(adventure.GetFreeplayAvailableLevel(), 4);
}

TEST_F(AdventureTest, SelectedToolStaysAmongTheTools) {
    GameStateAdventure& adventure = Start();
    adventure.SetSelectedTool(ToolKind::Wave);
    EXPECT_EQ(adventure.GetSelectedTool(), ToolKind::Wave);
    adventure.SetSelectedTool(12);
    EXPECT_EQ(adventure.GetSelectedTool(), ToolKind::Meteor);
    adventure.SetSelectedTool(-1);
    EXPECT_EQ(adventure.GetSelectedTool(), ToolKind::Breaktile);
}

TEST_F(AdventureTest, ResetProgressStartsANewPlayersAdventure) {
    GameStateAdventure& adventure = Start();
    adventure.RaiseFreeplayAvailableLevel(2);
    adventure.SetFreeplayShownLevel(1);
    adventure.SetSelectedTool(4);
    adventure.SetStonesCount(9);
    adventure.SetTimedMode(false);
    adventure.SetRunState(true);
    adventure.StartLevel(2);
    adventure.GetMainRecord().moreTimeCounter = 4;
    adventure.GetMainRecord().bonusTime = 3.0f;
    StartActiveMinigame(1);
    state->SetAllToolLevels(2);
    Account().SetCoin(2);
    Account().SetAccount(900);
    recorder.events.clear();

    adventure.ResetProgress();

    EXPECT_EQ(adventure.GetFreeplayAvailableLevel(), -1);
    EXPECT_EQ(adventure.GetFreeplayShownLevel(), -1);
    EXPECT_EQ(adventure.GetSelectedTool(), 0);
    EXPECT_EQ(adventure.GetStonesCount(), 0);
    EXPECT_TRUE(adventure.IsTimedMode());
    EXPECT_FALSE(adventure.IsRunning());
    EXPECT_FALSE(adventure.IsMinigameActive());
    EXPECT_EQ(adventure.GetMainRecord().level, 0);
    EXPECT_EQ(adventure.GetMainRecord().moreTimeCounter, 0);
    EXPECT_EQ(adventure.GetMainRecord().bonusTime, 0.0f);
    EXPECT_EQ(adventure.GetMainRecord().board->GetSymbols().back(), 300);
    EXPECT_EQ(adventure.GetMinigameRecord().level, 1);
    EXPECT_EQ(Account().GetCoin(), 0);
    EXPECT_EQ(Account().GetAccount(), 100);
    EXPECT_EQ(Account().GetRememberedAccount(), 100);
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        EXPECT_EQ(state->GetToolRecord(kind).level, 0) << kind;
    }
    EXPECT_EQ(recorder.events, std::vector<std::string>{"level changed 0"});
}

class AdventureSaveTest : public AdventureTest {
protected:
    // An adventure in the middle of a minigame, with every saved value set.
    void MakeEveryValueSet() {
        GameStateAdventure& adventure = Start();
        adventure.RaiseFreeplayAvailableLevel(2);
        adventure.SetFreeplayShownLevel(1);
        adventure.SetSelectedTool(ToolKind::Crown);
        adventure.SetTimedMode(false);
        adventure.SetStonesCount(7);
        adventure.StartLevel(2);
        LevelRecord& main = adventure.GetMainRecord();
        main.levelSolved = true;
        main.levelTime = 12.5f;
        main.bonusTime = 3.25f;
        main.moreTimeCounter = 2;
        main.resAmount = {1.5f, 20.0f, 0.1f};
        main.stoneDelivered = true;
        main.board->GetCell({2, 3})->symbol = main.board->GetSymbols()[1];
        StartActiveMinigame(1);
        adventure.GetMinigameRecord().levelTime = 4.0f;
        adventure.GetMinigameRecord().resAmount = {6.0f, 0.0f, 0.0f};
        state->SetToolLevel(ToolKind::Breaktile, 1);
        state->SetToolLevel(ToolKind::Octopus, 2);
        state->SetToolLevel(ToolKind::Meteor, 1);
    }

    kol::RefCounterPtr<kol::XmlNode> Save() {
        const kol::RefCounterPtr<kol::XmlNode> element = kol::XmlFactory::CreateDocument("Adventure");
        Adventure().SaveToXml(*element);
        return element;
    }
};

TEST_F(AdventureSaveTest, WritesItsElementsInOrder) {
    MakeEveryValueSet();
    const kol::RefCounterPtr<kol::XmlNode> element = Save();
    EXPECT_EQ(
        testing::ChildNames(*element),
        (std::vector<std::string>{"FreeplayAvailableLevel", "FreeplayShownLevel", "SelectedTool", "TimedMode",
                                  "StonesCount", "Level", "LevelSolved", "LevelTime", "BonusTime",
                                  "MoreTimeCounter", "ResAmount", "Field", "Tools", "Minigame"}));
    EXPECT_EQ(element->GetString("TimedMode"), "false");
    EXPECT_EQ(element->GetString("SelectedTool"), "6");
    EXPECT_EQ(element->GetString("LevelTime"), "12.5");
    EXPECT_EQ(element->GetString("ResAmount"), "1.5,20,0.1");
    EXPECT_EQ(element->GetString("Tools/Tool1"), "1");
    EXPECT_EQ(element->GetString("Tools/Tool2"), "2");
    EXPECT_EQ(element->GetString("Tools/Tool3"), "2");
    EXPECT_EQ(element->GetString("Tools/Tool9"), "1");
    kol::RefCounterPtr<kol::XmlNode> minigame;
    ASSERT_TRUE(element->FindChild("Minigame", minigame));
    EXPECT_EQ(testing::ChildNames(*minigame),
              (std::vector<std::string>{"Level", "LevelTime", "BonusTime", "MoreTimeCounter", "ResAmount",
                                        "Field"}));
    EXPECT_EQ(minigame->GetString("Level"), "1");
}

TEST_F(AdventureSaveTest, LeavesOutWhatTheDefaultsGive) {
    Start();
    const kol::RefCounterPtr<kol::XmlNode> element = Save();
    EXPECT_EQ(testing::ChildNames(*element),
              (std::vector<std::string>{"FreeplayAvailableLevel", "FreeplayShownLevel", "SelectedTool",
                                        "StonesCount", "Level", "LevelTime", "BonusTime", "MoreTimeCounter",
                                        "ResAmount", "Field", "Tools"}));
    EXPECT_EQ(element->GetString("ResAmount"), "0,0,0");
}

TEST_F(AdventureSaveTest, RoundTripRestoresEveryValueAndSavesTheSameText) {
    MakeEveryValueSet();
    const kol::RefCounterPtr<kol::XmlNode> first = Save();
    const std::string firstText = testing::PrintDocument(*first);

    Start();
    recorder.events.clear();
    Adventure().SetRunState(true);
    Adventure().LoadFromXml(*first);
    GameStateAdventure& adventure = Adventure();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(adventure.IsRunning());
    EXPECT_EQ(adventure.GetFreeplayAvailableLevel(), 2);
    EXPECT_EQ(adventure.GetFreeplayShownLevel(), 1);
    EXPECT_EQ(adventure.GetSelectedTool(), ToolKind::Crown);
    EXPECT_FALSE(adventure.IsTimedMode());
    EXPECT_EQ(adventure.GetStonesCount(), 7);
    const LevelRecord& main = adventure.GetMainRecord();
    EXPECT_EQ(main.level, 2);
    EXPECT_TRUE(main.levelSolved);
    EXPECT_FALSE(main.stoneDelivered);
    EXPECT_EQ(main.levelTime, 12.5f);
    EXPECT_EQ(main.bonusTime, 3.25f);
    EXPECT_EQ(main.moreTimeCounter, 2);
    EXPECT_EQ(main.resAmount, (std::array<float, 3>{1.5f, 20.0f, 0.1f}));
    EXPECT_EQ(main.board->GetCell({2, 3})->symbol, main.board->GetSymbols()[1]);
    EXPECT_TRUE(adventure.IsMinigameActive());
    EXPECT_EQ(adventure.GetMinigameRecord().level, 1);
    EXPECT_EQ(adventure.GetElapsedTime(), 4.0f);
    EXPECT_EQ(adventure.GetResourceAmount(0, false), 6.0f);
    EXPECT_TRUE(adventure.GetMinigameRecord().board->IsMinigame());
    EXPECT_EQ(state->GetToolRecord(ToolKind::Breaktile).level, 1);
    EXPECT_EQ(state->GetToolRecord(ToolKind::Time).level, 2);
    EXPECT_EQ(state->GetToolRecord(ToolKind::Octopus).level, 2);
    EXPECT_EQ(state->GetToolRecord(ToolKind::Bolt).level, 0);
    EXPECT_EQ(state->GetToolRecord(ToolKind::Meteor).level, 1);

    EXPECT_EQ(testing::PrintDocument(*Save()), firstText);
}

TEST_F(AdventureSaveTest, SparseElementTakesTheDefaults) {
    Start();
    const kol::RefCounterPtr<kol::XmlNode> saved = Save();
    kol::RefCounterPtr<kol::XmlNode> field;
    ASSERT_TRUE(saved->FindChild("Field", field));
    const kol::RefCounterPtr<kol::XmlNode> sparse = kol::XmlFactory::CreateDocument("Adventure");
    sparse->SetString("ResAmount", "4.5");
    field->CopyContentTo(*sparse->AddChild("Field"));

    MakeEveryValueSet();
    Adventure().LoadFromXml(*sparse);
    const GameStateAdventure& adventure = Adventure();
    EXPECT_EQ(adventure.GetFreeplayAvailableLevel(), -1);
    EXPECT_EQ(adventure.GetFreeplayShownLevel(), -1);
    EXPECT_EQ(adventure.GetSelectedTool(), 0);
    EXPECT_TRUE(adventure.IsTimedMode());
    EXPECT_EQ(adventure.GetStonesCount(), 0);
    EXPECT_FALSE(adventure.IsMinigameActive());
    const LevelRecord& main = adventure.GetMainRecord();
    EXPECT_EQ(main.level, 0);
    EXPECT_FALSE(main.levelSolved);
    EXPECT_EQ(main.levelTime, 0.0f);
    EXPECT_EQ(main.bonusTime, 0.0f);
    EXPECT_EQ(main.moreTimeCounter, 1);
    EXPECT_EQ(main.resAmount, (std::array<float, 3>{4.5f, 0.0f, 0.0f}));
    for (int32_t kind = 0; kind < kToolCount; ++kind) {
        EXPECT_EQ(state->GetToolRecord(kind).level, 0) << kind;
    }
}

TEST_F(AdventureSaveTest, ReadsUnclearValuesAsTheirDefaults) {
    struct Case {
        std::string key;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"SelectedTool", "12", "8"},     {"SelectedTool", "-3", "0"},   {"SelectedTool", "pick", "0"},
        {"TimedMode", "no", "false"},    {"MoreTimeCounter", "x", "1"}, {"LevelTime", "nan", "0"},
        {"LevelTime", "inf", "0"},       {"LevelTime", "1e60", "0"},    {"ResAmount", "1,x,,3,5", "1,0,0"},
        {"ResAmount", "nan,2", "0,2,0"}, {"ResAmount", "", "0,0,0"},    {"Tools/Tool5", "two", "0"},
    };
    for (const Case& c : cases) {
        Start();
        const kol::RefCounterPtr<kol::XmlNode> element = Save();
        element->SetString(c.key, c.text);
        Adventure().LoadFromXml(*element);
        const kol::RefCounterPtr<kol::XmlNode> again = Save();
        EXPECT_EQ(again->GetString(c.key), c.expected) << c.key << " " << c.text;
        Adventure().LoadFromXml(*again);
        EXPECT_EQ(testing::PrintDocument(*Save()), testing::PrintDocument(*again)) << c.key << " " << c.text;
    }
}

TEST_F(AdventureSaveTest, MissingOrDamagedFieldThrowsAndChangesNothing) {
    struct Case {
        std::string leftOut;
        std::string key;
        std::string value;
        std::string message;
    };
    const Case cases[] = {
        {"Adventure/Field", "", "", "XML node error: Adventure. Missing or invalid child: Field"},
        {"Adventure/Minigame/Field", "", "",
         "XML node error: Adventure/Minigame. Missing or invalid child: Field"},
        {"", "Field/Width", "0", "XML node error: Adventure/Field. Missing or invalid child: WidthOrHeight"},
        {"", "Minigame/Field/Balls", "400,101,102,300",
         "XML node error: Adventure/Minigame/Field. Missing or invalid child: Balls"},
    };
    for (const Case& c : cases) {
        MakeEveryValueSet();
        const kol::RefCounterPtr<kol::XmlNode> damaged = kol::XmlFactory::CreateDocument("Adventure");
        CopyExcept(*Save(), *damaged, c.leftOut);
        if (!c.key.empty()) {
            damaged->SetString(c.key, c.value);
        }
        Start();
        GameStateAdventure& adventure = Adventure();
        adventure.StartLevel(1);
        state->SetToolLevel(ToolKind::Bolt, 2);
        const std::string before = testing::PrintDocument(*Save());
        const kol::RefCounterPtr<Field> board = adventure.GetMainRecord().board;
        EXPECT_EQ(kol::testing::ThrownMessage([&] { adventure.LoadFromXml(*damaged); }), c.message);
        EXPECT_EQ(adventure.GetMainRecord().board, board) << c.message;
        EXPECT_FALSE(adventure.IsMinigameActive()) << c.message;
        EXPECT_EQ(testing::PrintDocument(*Save()), before) << c.message;
    }
}

TEST_F(AdventureSaveTest, GameStateTakesTheAdventureOverAndResetsWithoutIt) {
    MakeEveryValueSet();
    const kol::RefCounterPtr<kol::XmlNode> document = state->SaveToDocument();
    Start();
    state->LoadFromDocument(*document);
    EXPECT_TRUE(Adventure().IsMinigameActive());
    EXPECT_EQ(Adventure().GetStonesCount(), 7);
    EXPECT_EQ(state->GetToolRecord(ToolKind::Time).level, 2);

    const kol::RefCounterPtr<kol::XmlNode> withoutAdventure = kol::XmlFactory::CreateDocument("GameState");
    CopyExcept(*document, *withoutAdventure, "GameState/Adventure");
    recorder.events.clear();
    state->LoadFromDocument(*withoutAdventure);
    EXPECT_FALSE(Adventure().IsMinigameActive());
    EXPECT_EQ(Adventure().GetStonesCount(), 0);
    EXPECT_EQ(state->GetToolRecord(ToolKind::Time).level, 0);
    ASSERT_FALSE(recorder.events.empty());
    EXPECT_EQ(recorder.events.front(), "level changed 0");
}

TEST_F(AdventureTest, ColourGroupsOfTheBonusSymbolAreLeftOffTheBoard) {
    tuning->colourGroups = ColourGroups({{"gold", {"bonus_1", "symbol_1", "symbol_2"}}});
    for (int round = 0; round < 20; ++round) {
        GameStateAdventure& adventure = Start();
        const std::vector<SymbolCode>& symbols = adventure.GetMainRecord().board->GetSymbols();
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_GE(symbols[i], 102) << round;
        }
    }
}

TEST_F(AdventureTest, MinigameLeavesOffTheGroupsOfItsGoalSymbolToo) {
    tuning->colourGroups =
        ColourGroups({{"gold", {"bonus_1", "symbol_1"}}, {"goal", {"symbol_minigame_1", "symbol_2"}}});
    for (int round = 0; round < 20; ++round) {
        GameStateAdventure& adventure = Start();
        StartActiveMinigame(0);
        const std::vector<SymbolCode>& symbols = adventure.GetMinigameRecord().board->GetSymbols();
        for (size_t i = 1; i < 4; ++i) {
            EXPECT_GE(symbols[i], 102) << round;
        }
        EXPECT_EQ(adventure.GetColourGroupsOf("symbol_minigame_1"), (ColourGroups::GroupSet{"goal"}));
    }
}

}  // namespace
}  // namespace Ombrion
