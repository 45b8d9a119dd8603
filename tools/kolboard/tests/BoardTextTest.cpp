#include "game/playlog/BoardText.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace Ombrion
