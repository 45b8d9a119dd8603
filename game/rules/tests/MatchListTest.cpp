/*
 * Checks MatchList on a 6x6 board painted in SetUp, where A to D read as symbols 100 to 103. Lines
 * are kept sorted by their ends without repeats and take their first cell's symbol. Cells and
 * groups are counted once, group centers come from the first two lines, and held-back lines are
 * dropped.
 */
#include "game/rules/MatchList.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

using testing::Describe;
using testing::LoadPlayingField;
using testing::Paint;

class MatchListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paint(*field, {
                          "AAAB.#",
                          "A.CB..",
                          "A.CB..",
                          ".CCC.D",
                          ".DDD.D",
                          ".DDD.D",
                      });
    }

    kol::RefCounterPtr<Field> field = LoadPlayingField("board_6x6.xml");
    // Built from the field loaded just above, so field must stay declared first, since members are
    // initialised in declaration order.
    MatchList matches{*field};
};

TEST_F(MatchListTest, LinesAreOrderedByTheirEndsAndAddedOnce) {
    matches.AddLine({2, 4}, {4, 4}, false);
    matches.AddLine({1, 1}, {3, 1}, false);
    matches.AddLine({4, 1}, {4, 3}, false);
    matches.AddLine({1, 1}, {1, 3}, false);
    matches.AddLine({1, 1}, {3, 1}, true);
    // The second (1, 1)-(3, 1) is not added again, so the kept copy keeps nearUnsettled false.
    EXPECT_EQ(Describe(matches), "(1, 1)-(1, 3):100 (1, 1)-(3, 1):100 (2, 4)-(4, 4):102 (4, 1)-(4, 3):101");
    EXPECT_FALSE(std::next(matches.GetLines().begin())->nearUnsettled);
}

TEST_F(MatchListTest, LineTakesTheSymbolOfItsFirstCell) {
    matches.AddLine({7, 0}, {7, 2}, false);
    matches.AddLine({-3, 1}, {-1, 1}, false);
    matches.AddLine({4, 2}, {4, 4}, false);
    // Ends off the grid give symbol 0.
    EXPECT_EQ(Describe(matches), "(-3, 1)-(-1, 1):0 (4, 2)-(4, 4):101 (7, 0)-(7, 2):0");
}

TEST_F(MatchListTest, CellsAndGroupsAreCountedOnce) {
    matches.AddLine({1, 1}, {3, 1}, false);
    matches.AddLine({1, 1}, {1, 3}, false);
    matches.AddLine({2, 4}, {4, 4}, false);
    // The L shares (1, 1): 3 + 3 - 1 = 5 cells, plus 3 for the C row.
    EXPECT_EQ(matches.CountCells(), 8);
    EXPECT_EQ(matches.CollectCells(),
              (CellPositionSet{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {3, 1}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(matches.GetGroupIds(), (std::set<SymbolCode>{100, 102}));
    // GetGroupCells empties the given set before filling it, so the stray (9, 9) goes.
    CellPositionSet cells{{9, 9}};
    EXPECT_EQ(matches.GetGroupCells(100, cells), 5);
    EXPECT_EQ(cells, (CellPositionSet{{1, 1}, {1, 2}, {1, 3}, {2, 1}, {3, 1}}));
    EXPECT_EQ(matches.GetGroupCells(103, cells), 0);
    EXPECT_TRUE(cells.empty());
}

TEST_F(MatchListTest, GroupCenterIsTheMiddleOrTheCrossingOfItsFirstTwoLines) {
    struct Case {
        const char* name;
        std::vector<MatchLine> lines;
        SymbolCode symbol;
        kol::FloatPoint expected;
    };
    // A row and a column give the column's x and the row's y even when they do not touch, as with
    // (6, 5); two rows give the point between their middles, so (3, 5) and (3, 6) give (3, 5.5).
    const Case cases[] = {
        {"one row", {{{2, 6}, {4, 6}}}, 103, {3.0f, 6.0f}},
        {"one column of four", {{{4, 1}, {4, 4}}}, 101, {4.0f, 2.5f}},
        {"L: the corner", {{{1, 1}, {3, 1}}, {{1, 1}, {1, 3}}}, 100, {1.0f, 1.0f}},
        {"T: the crossing", {{{2, 4}, {4, 4}}, {{3, 2}, {3, 4}}}, 102, {3.0f, 4.0f}},
        {"two rows: between their middles", {{{2, 5}, {4, 5}}, {{2, 6}, {4, 6}}}, 103, {3.0f, 5.5f}},
        {"third line ignored", {{{2, 5}, {4, 5}}, {{6, 4}, {6, 6}}, {{6, 5}, {6, 6}}}, 103, {6.0f, 5.0f}},
        {"no line of the symbol", {{{1, 1}, {3, 1}}}, 104, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        MatchList list(*field);
        for (const MatchLine& line : c.lines) {
            list.AddLine(line.from, line.to, false);
        }
        const kol::FloatPoint center = list.GetGroupCenter(c.symbol);
        EXPECT_FLOAT_EQ(center.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(center.y, c.expected.y) << c.name;
    }
}

TEST_F(MatchListTest, HeldBackLineTakesLaterLinesOfItsSymbolAlong) {
    matches.AddLine({1, 1}, {3, 1}, false);
    matches.AddLine({1, 1}, {1, 3}, true);
    matches.AddLine({3, 1}, {5, 1}, false);
    matches.AddLine({2, 4}, {4, 4}, false);
    matches.AddLine({2, 5}, {4, 5}, false);
    matches.AddLine({2, 6}, {4, 6}, true);
    matches.AddLine({6, 5}, {6, 6}, false);
    matches.AddLine({4, 1}, {4, 3}, false);
    matches.DropHeldBackLines();
    // (1, 1)-(3, 1) goes even though it was added first, as do the later lines of symbols 100 and
    // 103, while the earlier 103 line (2, 5)-(4, 5) stays.
    EXPECT_EQ(Describe(matches), "(2, 4)-(4, 4):102 (2, 5)-(4, 5):103 (4, 1)-(4, 3):101");
}

}  // namespace
}  // namespace Ombrion
