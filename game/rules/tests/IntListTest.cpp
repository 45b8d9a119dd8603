/*
 * Checks the list helpers: JoinIntList writes values as comma-separated decimals, ParseIntList
 * reads them back with a fallback for each unreadable piece, and CopyFirstThreeValues keeps at
 * most three.
 */
#include "game/rules/IntList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Ombrion {
namespace {

using Ints = std::vector<int32_t>;

TEST(IntListTest, JoinWritesDecimalsWithoutBlanks) {
    EXPECT_EQ(JoinIntList({}), "");
    EXPECT_EQ(JoinIntList({100}), "100");
    EXPECT_EQ(JoinIntList({100, -1, 0, 403}), "100,-1,0,403");
}

TEST(IntListTest, ParseReadsPiecesAndFallsBackPerPiece) {
    struct Case {
        std::string text;
        Ints expected;
    };
    // With fallback 7, an empty or unreadable piece becomes 7, so "," gives two sevens, while
    // wholly empty text gives an empty list; blanks around a number are accepted.
    const Case cases[] = {
        {"", {}},       {"101, 102,x", {101, 102, 7}},
        {"5,", {5, 7}}, {" 100 ,101", {100, 101}},
        {",", {7, 7}},  {"100,101,102,103,", {100, 101, 102, 103, 7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseIntList(7, c.text), c.expected) << c.text;
    }
}

TEST(IntListTest, JoinedListParsesBack) {
    const Ints values{100, 104, 301, 0, -5};
    EXPECT_EQ(ParseIntList(99, JoinIntList(values)), values);
}

TEST(IntListTest, CopyFirstThreeValuesCopiesAtMostThree) {
    EXPECT_EQ(CopyFirstThreeValues({100, 101, 102, 103, 300}), (Ints{100, 101, 102}));
    EXPECT_EQ(CopyFirstThreeValues({100, 101}), (Ints{100, 101}));
    EXPECT_EQ(CopyFirstThreeValues({}), Ints{});
}

}  // namespace
}  // namespace Ombrion
