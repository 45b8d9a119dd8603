#include "tools/kolboard/PlayingBoard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "game/rules/testing/BoardFixture.h"
#include "game/state/GameStateAdventure.h"
#include "tools/kolboard/BoardLevel.h"
#include "tools/kolboard/tests/TestBoard.h"

namespace Ombrion {
namespace {

using testing::RunSymbols;

class PlayingBoards : public ::testing::Test {
protected:
    void SetUp() override {
        testing::UseShippedData();
        level_ = ReadBoardLevel(testing::GetTestBoardPath());
    }

    kol::RefCounterPtr<Field> level_;
};

// The moves the rules find and what they lead to; the engine's generator is
// drawn from between the steps, as the drawers' timers and the particle
// effects draw from it in the program while the board moves.
std::vector<std::vector<SymbolCode>> PlayFirstMove(const PlayingBoard& board, int engineDraws) {
    MatchLogic& logic = *board.GetLogic();
    const testing::KnownMoves moves = testing::FindKnownMoves(logic);
    for (int i = 0; i < engineDraws; ++i) {
        kol::Random();
    }
    EXPECT_TRUE(logic.TrySwap(moves.matching.from, moves.matching.to));
    for (int i = 0; i < engineDraws; ++i) {
        kol::Random();
    }
    logic.Settle();
    EXPECT_FALSE(logic.NeedsSettle());
    return RunSymbols(logic.GetField());
}

TEST_F(PlayingBoards, OneSeedGivesOneBoardAndOneCascadeWhateverElseDrawsFromTheEngine) {
    const PlayingBoard first(level_, 11);
    const PlayingBoard second(level_, 11);
    ASSERT_EQ(first.GetLogic()->GetField().GetSymbols(), second.GetLogic()->GetField().GetSymbols());
    ASSERT_EQ(RunSymbols(first.GetLogic()->GetField()), RunSymbols(second.GetLogic()->GetField()));
    EXPECT_EQ(PlayFirstMove(first, 0), PlayFirstMove(second, 37));
}

TEST_F(PlayingBoards, OtherSeedsGiveOtherBoards) {
    std::set<std::vector<std::vector<SymbolCode>>> boards;
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        const PlayingBoard board(level_, seed);
        EXPECT_EQ(board.GetSeed(), seed);
        boards.insert(RunSymbols(board.GetLogic()->GetField()));
    }
    EXPECT_EQ(boards.size(), 4u);
}

// As the adventure starts a level for a new player: four coloured symbols of
// different colour groups, the bonus crystal last; the minigame's board has
// its goal crystal first.
TEST_F(PlayingBoards, TheAdventurePicksTheSymbols) {
    const PlayingBoard board(level_, 3);
    const std::vector<SymbolCode>& symbols = board.GetLogic()->GetField().GetSymbols();
    ASSERT_EQ(symbols.size(), 5u);
    EXPECT_EQ(std::set<SymbolCode>(symbols.begin(), symbols.end() - 1).size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GE(symbols[i], Symbol::FirstSymbol);
        EXPECT_LT(symbols[i], 200);
    }
    EXPECT_GE(symbols.back(), 300);
    EXPECT_LT(symbols.back(), 400);

    const PlayingBoard minigame(ReadBoardLevel(std::string(KOL_LEVEL_RECIPES) + "/minigame.xml"), 3);
    EXPECT_TRUE(minigame.GetLogic()->GetField().IsMinigame());
    EXPECT_EQ(minigame.GetLogic()->GetField().GetSymbols().front(), GameStateAdventure::kMinigameGoalSymbol);
}

}  // namespace
}  // namespace Ombrion
