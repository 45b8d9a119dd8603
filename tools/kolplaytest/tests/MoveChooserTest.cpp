/*
 * Tests ListAcceptedSwaps and ChooseMove on a 6 by 6 test board painted from letter pictures. Each
 * test builds a fresh field and match logic from the same level file, then paints its picture over
 * the field. The tests check the exact list of accepted swaps and its order, and greedy's choice
 * between equal and unequal gains. They also check that random over 300 seeds picks every accepted
 * swap and nothing else. Last, they check that neither model moves, or touches its output, on a
 * board without a move.
 */
#include "tools/kolplaytest/MoveChooser.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/rules/MatchLogicTuning.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

using Rows = std::vector<std::string>;

// The shipped joker thresholds, fixed so that the board needs no settings.
constexpr MatchLogicTuning kJokerThresholds{3, 4};

// Three swaps are accepted: A at (3, 1) with (4, 1) and E at (3, 5) with
// (4, 5) make a line each, the joker at (6, 5) may go anywhere. The chained
// d and the empty cells refuse every swap; no column is tall enough for a line.
const Rows kBoard{"AABA.#", "......", "CCdC..", "......", "EEFE.J", "ABCDBF"};
// Swapping B at (3, 1) with A at (4, 1) gives A at x 1 to 3, a line of three.
const Move kTopLine{{3, 1}, {4, 1}};
const Move kBottomLine{{3, 5}, {4, 5}};
// The joker at (6, 5) has no right neighbour, so its accepted swap is downward, with F at (6, 6).
const Move kJokerSwap{{6, 5}, {6, 6}};

std::string Describe(const Move& move) {
    return "(" + move.from.ToString() + ")>(" + move.to.ToString() + ")";
}

class MoveChooserTest : public ::testing::Test {
protected:
    // Paint runs after the logic is made, on the same field object the logic was given.
    void Build(const Rows& picture) {
        field = testing::LoadPlayingField("board_6x6.xml");
        logic = kol::MakeRef<MatchLogic>(field, true, true, kJokerThresholds);
        testing::Paint(*field, picture);
    }

    kol::RefCounterPtr<Field> field;
    kol::RefCounterPtr<MatchLogic> logic;
};

TEST_F(MoveChooserTest, ListsExactlyTheSwapsTheRulesAccept) {
    Build(kBoard);
    // Listing order: row 1 before row 5, and within row 5 the line at x 3 before the joker at x 6.
    const std::vector<Move> expected{kTopLine, kBottomLine, kJokerSwap};
    EXPECT_EQ(ListAcceptedSwaps(*logic), expected);
    // Listing the swaps must leave the board exactly as painted.
    EXPECT_EQ(testing::Picture(*field), kBoard) << "listing the swaps changed the board";
}

TEST_F(MoveChooserTest, GreedyTakesTheMoveWithTheBestGain) {
    const struct {
        const char* what;
        int32_t tileUnderTopLine;
        Move expected;
    } cases[] = {
        {"equal gains: the later move", 0, kBottomLine},
        {"a tile layer on the earlier move's line", 2, kTopLine},
    };
    for (const auto& c : cases) {
        Build(kBoard);
        // A tile under (1, 1), a cell the top line covers, lifts that move's gain above the bottom
        // line's. With no tile the gains tie, and the later move is expected.
        field->GetCell({1, 1})->tile = c.tileUnderTopLine;
        kol::RandomGenerator random;
        Move move;
        ASSERT_TRUE(ChooseMove(PlayerModel::Greedy, *logic, random, move)) << c.what;
        EXPECT_EQ(Describe(move), Describe(c.expected)) << c.what;
    }
}

TEST_F(MoveChooserTest, RandomTakesEveryAcceptedSwapAndNothingElse) {
    Build(kBoard);
    const std::set<std::pair<std::string, std::string>> accepted{
        {kTopLine.from.ToString(), kTopLine.to.ToString()},
        {kBottomLine.from.ToString(), kBottomLine.to.ToString()},
        {kJokerSwap.from.ToString(), kJokerSwap.to.ToString()}};
    std::set<std::pair<std::string, std::string>> chosen;
    // Over 300 seeds, every one of the three swaps is expected to come up at least once, and no
    // other swap may appear.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        kol::RandomGenerator random(seed);
        Move move;
        ASSERT_TRUE(ChooseMove(PlayerModel::Random, *logic, random, move));
        chosen.insert({move.from.ToString(), move.to.ToString()});
    }
    EXPECT_EQ(chosen, accepted);
}

TEST_F(MoveChooserTest, NeitherModelMovesOnABoardWithoutAMove) {
    // Alternating rows with no joker, on which the test expects no accepted swap.
    Build({"ABCD.#", "CDAB..", "ABCD..", "CDAB..", "ABCD..", "CDAB.."});
    for (const PlayerModel model : {PlayerModel::Greedy, PlayerModel::Random}) {
        kol::RandomGenerator random;
        // A start value off the board, to check that a failed choice leaves the move as it was.
        Move move{{7, 7}, {7, 8}};
        EXPECT_FALSE(ChooseMove(model, *logic, random, move)) << PlayerModelName(model);
        EXPECT_EQ(Describe(move), Describe(Move{{7, 7}, {7, 8}})) << PlayerModelName(model);
    }
}

}  // namespace
}  // namespace Ombrion
