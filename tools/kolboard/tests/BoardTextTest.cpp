#include "game/playlog/BoardText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/rules/testing/BoardFixture.h"
#include "game/shell/testing/LoggedBoard.h"
#include "tools/kolboard/BoardLevel.h"

namespace Ombrion {
namespace {

// The 4 x 4 board of the adventure's tests, with one tile in its third row.
class BoardTextTest : public ::testing::Test {
protected:
    BoardTextTest() {
        const kol::RefCounterPtr<Field> level =
            ReadBoardLevel(std::string(KOL_TEST_DATA_DIR) + "/adventure_zen.xml");
        const std::vector<SymbolCode> symbols(testing::kPlayingSymbols.begin(),
                                              testing::kPlayingSymbols.end() - 1);
        board_ = Field::Clone(*level, symbols, testing::kBonusSymbol);
        testing::Paint(*board_, {"ABCD", "BcDA", "CDSZ", "DAB."});
        board_->GetCell({1, 1})->tile = 2;
        board_->GetCell({2, 2})->lock = 3;
    }

    kol::RefCounterPtr<Field> board_;
};

// The grid's margins and the free row under the board hold no cell to play on.
TEST_F(BoardTextTest, TellsEachSlotRowByRowWithTilesAndChains) {
    EXPECT_EQ(DescribeBoard(*board_),
              "# # # # # # / # 100t2 101 102 103 # / # 101 102c3 103 100 # / # 102 103 403t1 300 # / "
              "# 103 100 101 0 # / # # # # # #");
}

TEST_F(BoardTextTest, ReadsBackAsTheBoardItTells) {
    const testing::LoggedBoard logged = testing::LoggedBoard::Parse(DescribeBoard(*board_));
    ASSERT_EQ(logged.GetWidth(), board_->GetWidth());
    ASSERT_EQ(logged.GetHeight(), board_->GetHeight());
    for (int32_t y = 0; y < board_->GetHeight(); ++y) {
        for (int32_t x = 0; x < board_->GetWidth(); ++x) {
            const Cell* cell = board_->GetCell({x, y});
            const testing::LoggedCell expected =
                cell == nullptr || !cell->IsReal()
                    ? testing::LoggedCell{}
                    : testing::LoggedCell{true, cell->symbol, cell->tile, cell->lock};
            EXPECT_EQ(logged.At({x, y}), expected) << x << ", " << y;
        }
    }
    EXPECT_EQ(logged.FindStone(), (CellPosition{3, 3}));
    EXPECT_EQ(logged.CountTileLayers(), 3);
}

TEST(LoggedBoard, RefusesTextOfAnotherForm) {
    for (const char* text : {"", "# 100 / # 100 101", "# x1 #", "# 100t #", " / "}) {
        EXPECT_THROW(testing::LoggedBoard::Parse(text), std::runtime_error) << "\"" << text << "\"";
    }
}

// The minigame's goal symbol is 400; the others are colours.
TEST(LoggedBoard, PrefersALineOfTheMinigameGoalToALowerLine) {
    const testing::LoggedBoard board =
        testing::LoggedBoard::Parse("400 400 101 400 / 102 103 102 103 / 100 100 101 100 / 103 102 103 102");
    const std::optional<CellPositionPair> move = board.ChooseMove();
    ASSERT_TRUE(move);
    EXPECT_EQ(move->from, (CellPosition{2, 0}));
    EXPECT_EQ(move->to, (CellPosition{3, 0}));
}

TEST(LoggedBoard, PushesAMinigameSymbolSidewaysWhereNoSwapMakesALine) {
    struct Case {
        const char* name;
        const char* board;
        // The move; a from.y of -1 asks only for a push out of column from.x; none for no move.
        std::optional<CellPositionPair> move;
    };
    const Case cases[] = {
        // No swap lines up; the 100 pushed left falls beside the two others.
        {"a push whose fall makes a line", "0 0 0 0 / 0 0 0 0 / 0 0 0 100 / 100 100 0 102",
         CellPositionPair{{3, 2}, {2, 2}}},
        // No push makes a line either: the tallest column gives a symbol away.
        {"the tallest column lowered", "0 0 0 0 / 0 100 0 0 / 0 101 0 0 / 0 102 0 103",
         CellPositionPair{{1, -1}, {}}},
        {"a swap before any push", "0 0 0 0 / 100 101 100 0 / 102 100 103 0 / 103 102 101 0",
         CellPositionPair{{1, 1}, {1, 2}}},
        // The lowest rows full, no line to make and no empty cell beside a
        // symbol: a swap to be refused while new symbols come down.
        {"a swap the game refuses", "0 0 0 / 100 101 102 / 102 100 101", CellPositionPair{{0, 1}, {1, 1}}},
        {"nothing to move", "0 0 0 / 0 0 0 / # # #", std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::optional<CellPositionPair> move =
            testing::LoggedBoard::Parse(test.board).ChooseMinigameMove();
        ASSERT_EQ(move.has_value(), test.move.has_value());
        if (!move) {
            continue;
        }
        EXPECT_EQ(move->from.x, test.move->from.x);
        if (test.move->from.y >= 0) {
            EXPECT_EQ(move->from, test.move->from);
            EXPECT_EQ(move->to, test.move->to);
        } else {
            EXPECT_EQ(move->to.y, move->from.y);
            EXPECT_EQ(std::abs(move->to.x - move->from.x), 1);
        }
    }
}

}  // namespace
}  // namespace Ombrion
