/*
 * Each case builds a fresh adventure through the fixture's Start(), changes its main or minigame
 * LevelRecord, the bonus account from Account() or the tuning, and then calls StartLevel,
 * StartActiveMinigame, RestartLevel or ResetProgress. It then checks the records, the symbols of
 * the dealt board, the account and the events the fixture's recorder collected. Tuning fields are
 * set before Start() so that the new adventure reads them. The main record and the minigame record
 * are separate, so starting one leaves the other's board and level alone. Boards are compared by
 * pointer to tell a new deal from the old one, and random deals are repeated over 20 rounds.
 */
#include "game/state/GameStateAdventure.h"

#include <array>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/io/XmlFactory.h"
#include "game/state/tests/AdventureTest.h"

// The adventure's levels and minigames as they start and start again: the
// boards they deal, the minigame's pace, free play, the selected tool and a
// new player's reset.
namespace Ombrion {
namespace {

using testing::AdventureTest;

// StartLevel clears the level's outcome, clocks and resources but carries moreTimeCounter over. It
// also remembers the account at the start (555) so that a later restart can give it back.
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
    // Held as a reference-counted pointer so the new board can be told apart from the old one by
    // identity.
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
    // The level 1 board ends with symbol 302, where level 0's board ends with 300.
    EXPECT_EQ(record.board->GetSymbols().back(), 302);
    // Level 1 has one tile layer in each of its 36 cells.
    EXPECT_EQ(record.board->CountRemainingTiles(), 36);
    // Starting a level fires exactly one event.
    EXPECT_EQ(recorder.events, std::vector<std::string>{"level changed 0"});
}

// An index past the fixture's levels and a negative index are both dealt a minigame board.
TEST_F(AdventureTest, LevelBeyondTheLastIsPlayedOnTheMinigameBoard) {
    GameStateAdventure& adventure = Start();
    adventure.StartLevel(7);
    EXPECT_TRUE(adventure.GetMainRecord().board->IsMinigame());
    adventure.StartLevel(-1);
    EXPECT_TRUE(adventure.GetMainRecord().board->IsMinigame());
}

// Starting a minigame clears levelTime and resAmount and remembers the account of 321, just as a
// level start does, but on its own record and board.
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
    // Five symbols: the goal, three drawn from codes 100 to 105, and the bonus symbol 300 last.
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
    // The goal symbol takes resource slot 0, which is where the minigame's goal is later read.
    EXPECT_EQ(adventure.GetResourceIndex(GameStateAdventure::kMinigameGoalSymbol), 0);
    EXPECT_NE(adventure.GetMainRecord().board, record.board);
    EXPECT_EQ(recorder.events.back(), "level changed 0");
}

// A minigame number, its moreTimeCounter, and the generate delay expected from the two.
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
    // For number 3 with two steps: 1.5 − 0.3 = 1.2, plus two halves of 1.2 gives 2.4. For number 2
    // with one step: 1.3 × 1.5 = 1.95.
    for (const PaceCase& c : cases) {
        GameStateAdventure& adventure = Start();
        adventure.GetMinigameRecord().moreTimeCounter = c.counter;
        StartActiveMinigame(c.number);
        const Field& board = *adventure.GetMinigameRecord().board;
        EXPECT_FLOAT_EQ(board.GetGenerateDelay(), c.expectedDelay) << c.number << " " << c.counter;
        // The speed-up threshold and coefficient stay the same whatever the number or the counter.
        EXPECT_FLOAT_EQ(board.GetSpeedUpThreshold(), 0.3f);
        EXPECT_FLOAT_EQ(board.GetSpeedUpCoefficient(), 2.0f);
    }
}

// A delay that would be zero or negative is floored at 0.01. This includes a negative counter,
// where 1.5 × (1 − 1.5) = −0.75, and the floor survives a save and a load.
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
        // The adventure is written into a fresh "Adventure" document and read back through
        // Saved::Read. The minigame part is present because a minigame is active.
        const kol::RefCounterPtr<kol::XmlNode> element = kol::XmlFactory::CreateDocument("Adventure");
        adventure.SaveToXml(*element);
        const GameStateAdventure::Saved loaded = GameStateAdventure::Saved::Read(*element);
        ASSERT_TRUE(loaded.minigame.has_value());
        EXPECT_FLOAT_EQ(loaded.minigame->board->GetGenerateDelay(), c.expectedDelay);
    }
    // With these extreme tuning values, set before Start(), the delay is expected to come out as
    // the largest finite float and not as an infinity.
    tuning->adventure.minigameSpeedA = 3e38f;
    tuning->adventure.minigameMoreTimeMult = 10.0f;
    GameStateAdventure& adventure = Start();
    StartActiveMinigame(0);
    EXPECT_EQ(adventure.GetMinigameRecord().board->GetGenerateDelay(), std::numeric_limits<float>::max());
}

// Level 2 starts with an account of 100. Symbol 300 collected with 4.0 pays 10 per unit at the
// fresh coin, giving 140. RestartLevel gives back the 100 remembered at the start, zeroes the
// clock, deals a new board on the same level and fires one event.
TEST_F(AdventureTest, RestartGivesBackTheAccountOfTheLevelStartAndDealsAgain) {
    GameStateAdventure& adventure = Start();
    adventure.StartLevel(2);
    adventure.OnSymbolCollected(300, 4.0f);
    adventure.SetElapsedTime(30.0f);
    ASSERT_EQ(Account().GetAccount(), 140);
    const kol::RefCounterPtr<Field> oldBoard = adventure.GetMainRecord().board;
    // Cleared so that only the restart's own events are compared.
    recorder.events.clear();
    adventure.RestartLevel();
    EXPECT_EQ(Account().GetAccount(), 100);
    EXPECT_EQ(Account().GetRememberedAccount(), 100);
    EXPECT_EQ(adventure.GetMainRecord().level, 2);
    EXPECT_EQ(adventure.GetElapsedTime(), 0.0f);
    EXPECT_NE(adventure.GetMainRecord().board, oldBoard);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"level changed 0"});
}

// Restarting while a minigame is active restarts that minigame. The account returns to the 250 it
// held when the minigame started, its goal resource is cleared and its number stays 3, while the
// main record keeps level 1.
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

// A minigame's index is the fixture's three levels plus its number. A number at the int32 maximum
// gives that maximum instead of wrapping.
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
    // −1 means no freeplay level is available yet. A lower raise after a higher one is ignored.
    EXPECT_EQ(adventure.GetFreeplayAvailableLevel(), -1);
    adventure.RaiseFreeplayAvailableLevel(4);
    adventure.RaiseFreeplayAvailableLevel(2);
    EXPECT_EQ(adventure.GetFreeplayAvailableLevel(), 4);
}

// Tool kinds given as numbers are clamped: 12 becomes Meteor and −1 becomes Breaktile.
TEST_F(AdventureTest, SelectedToolStaysAmongTheTools) {
    GameStateAdventure& adventure = Start();
    adventure.SetSelectedTool(ToolKind::Wave);
    EXPECT_EQ(adventure.GetSelectedTool(), ToolKind::Wave);
    adventure.SetSelectedTool(12);
    EXPECT_EQ(adventure.GetSelectedTool(), ToolKind::Meteor);
    adventure.SetSelectedTool(-1);
    EXPECT_EQ(adventure.GetSelectedTool(), ToolKind::Breaktile);
}

// ResetProgress undoes everything set up below in one call and fires a single level-change event.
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
    // The main record goes back to level 0, whose board ends with symbol 300.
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

// The "gold" group holds the bonus symbol, so every symbol that shares a group with it is kept off
// the board. The first four board symbols must therefore be 102 or higher, and twenty rounds give
// the random deal chances to break this.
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

// Symbols in the goal symbol's groups are also left out, so the three drawn symbols after the goal
// must again be 102 or higher.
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
        // GetColourGroupsOf answers with the set of group names that hold the given symbol name.
        EXPECT_EQ(adventure.GetColourGroupsOf("symbol_minigame_1"), (ColourGroups::GroupSet{"goal"}));
    }
}

}  // namespace
}  // namespace Ombrion
