// Which cells a tournament board leaves in place when it grows out of the
// solved one, and which the solved board leaves to the next.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/io/testing/ParseXml.h"
#include "game/board/field/MatchScreenEventSink.h"
#include "game/modes/MatchScreenTournamentStyler.h"
#include "game/rules/Field.h"
#include "game/state/testing/TestGameState.h"

namespace Ombrion {
namespace {

kol::RefCounterPtr<Field> MakeField(int width, int tileLayers) {
    return Field::FromLevel(
        *kol::testing::ParseXml(testing::MakeLevelDocument(width, 6, tileLayers), "xml/levels/Level_test"),
        {});
}

// A new board of 6 columns over a solved one of 5: at (1,2) both hold symbol
// 100 on one tile layer, at (2,2) the symbols differ, at (3,2) the symbols
// agree but the tiles do not; column 6 is real on the new board only.
class TournamentKeptCellsTest : public ::testing::Test {
protected:
    TournamentKeptCellsTest() {
        SetCell(*next, {1, 2}, 100, 1);
        SetCell(*solved, {1, 2}, 100, 1);
        SetCell(*next, {2, 2}, 100, 1);
        SetCell(*solved, {2, 2}, 101, 1);
        SetCell(*next, {3, 2}, 102, 1);
        SetCell(*solved, {3, 2}, 102, 2);
        SetCell(*next, {6, 2}, 100, 1);
    }
    static void SetCell(Field& field, const CellPosition& position, SymbolCode symbol, int32_t tile) {
        Cell* cell = field.GetCell(position);
        ASSERT_NE(cell, nullptr);
        cell->symbol = symbol;
        cell->tile = tile;
    }

    kol::RefCounterPtr<Field> next = MakeField(6, 1);
    kol::RefCounterPtr<Field> solved = MakeField(5, 1);
};

TEST_F(TournamentKeptCellsTest, ANewBoardKeepsTheSymbolsAndTilesTheSolvedOneShares) {
    struct Case {
        CellPosition position;
        bool withoutFirst;
        bool withoutSecond;
    };
    const Case cases[] = {
        {{1, 2}, true, true}, {{2, 2}, false, false}, {{3, 2}, true, false}, {{6, 2}, false, false}};
    const MatchScreenTournamentStyler::KeptCells kept =
        MatchScreenTournamentStyler::FindKeptCells(kFieldAppear, *next, solved.Get());
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.position.x) + "," + std::to_string(test.position.y));
        EXPECT_EQ(kept.withoutFirst.contains(test.position), test.withoutFirst);
        EXPECT_EQ(kept.withoutSecond.contains(test.position), test.withoutSecond);
    }
}

TEST_F(TournamentKeptCellsTest, TheSolvedBoardLeavesInPlaceEveryCellRealOnBoth) {
    const MatchScreenTournamentStyler::KeptCells kept =
        MatchScreenTournamentStyler::FindKeptCells(kFieldSolvedDisappear, *next, solved.Get());
    for (const CellPosition position : {CellPosition{1, 2}, CellPosition{2, 2}, CellPosition{3, 2}}) {
        EXPECT_TRUE(kept.withoutFirst.contains(position));
        EXPECT_TRUE(kept.withoutSecond.contains(position));
    }
    EXPECT_FALSE(kept.withoutFirst.contains({6, 2}));
    EXPECT_EQ(kept.withoutFirst, kept.withoutSecond);
    // Nothing outside the real cells.
    for (const CellPosition& position : kept.withoutFirst) {
        EXPECT_TRUE(solved->GetCellAt(position)->IsReal());
    }
}

TEST_F(TournamentKeptCellsTest, WithoutTheOtherBoardOrForALostBoardNothingIsKept) {
    EXPECT_TRUE(
        MatchScreenTournamentStyler::FindKeptCells(kFieldAppear, *next, nullptr).withoutFirst.empty());
    const MatchScreenTournamentStyler::KeptCells lost =
        MatchScreenTournamentStyler::FindKeptCells(kFieldLostDisappear, *next, solved.Get());
    EXPECT_TRUE(lost.withoutFirst.empty());
    EXPECT_TRUE(lost.withoutSecond.empty());
}

}  // namespace
}  // namespace Ombrion
