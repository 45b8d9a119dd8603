/*
 * Tests the text form and order of cell positions. ToString writes "x, y", and ParseCellPosition
 * reads back exactly two comma-separated integers, with blanks allowed around them, and refuses
 * anything else. A CellPositionSet iterates by x first, then by y. IsHorizontalNeighbour holds
 * only for two cells in the same row one column apart.
 */
#include "game/rules/CellPosition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ombrion {
namespace {

TEST(CellPositionTest, ToStringWritesXCommaBlankY) {
    EXPECT_EQ((CellPosition{3, 4}).ToString(), "3, 4");
    EXPECT_EQ((CellPosition{-1, 12}).ToString(), "-1, 12");
}

TEST(CellPositionTest, ParseAcceptsTwoIntegersWithOrWithoutBlank) {
    for (const std::string text : {"3,4", "3, 4", " 3 ,4"}) {
        CellPosition position;
        EXPECT_TRUE(ParseCellPosition(text, position)) << text;
        EXPECT_EQ(position, (CellPosition{3, 4})) << text;
    }
}

TEST(CellPositionTest, ParseRejectsAnythingButTwoIntegers) {
    // The empty text and a lone "," are refused as well, so neither integer may be left out.
    for (const std::string text : {"3", "3,4,5", "a,4", "3,b", "", ","}) {
        CellPosition position;
        EXPECT_FALSE(ParseCellPosition(text, position)) << text;
    }
}

TEST(CellPositionTest, SetRunsColumnByColumnTopToBottom) {
    const CellPositionSet set{{2, 0}, {1, 5}, {1, 2}, {0, 9}};
    const std::vector<CellPosition> order(set.begin(), set.end());
    // Sorting goes by x before y, so {0, 9} comes first although its y is the largest, and {1, 2}
    // comes before {1, 5}.
    EXPECT_EQ(order, (std::vector<CellPosition>{{0, 9}, {1, 2}, {1, 5}, {2, 0}}));
}

TEST(CellPositionTest, HorizontalNeighbourIsSameRowOneColumnApart) {
    struct Case {
        CellPosition a;
        CellPosition b;
        bool expected;
    };
    // The cases try both directions, a vertical neighbour, two columns apart, a diagonal, and a
    // cell paired with itself.
    const Case cases[] = {
        {{3, 4}, {4, 4}, true},  {{4, 4}, {3, 4}, true},  {{3, 4}, {3, 5}, false},
        {{3, 4}, {5, 4}, false}, {{3, 4}, {4, 5}, false}, {{3, 4}, {3, 4}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsHorizontalNeighbour(c.a, c.b), c.expected) << c.a.ToString() << " / " << c.b.ToString();
    }
}

}  // namespace
}  // namespace Ombrion
