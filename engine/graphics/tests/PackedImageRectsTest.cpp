/*
 * Checks parsing of the PackedImageRects text: width, height and a group count, then that many
 * groups. Each group holds a page index, a rectangle count and rectangles of destination x, y,
 * source left, right, top, bottom and an optional flag. Pages are kept as a list indexed by page
 * number, and GetUsedPages names only pages holding rectangles. Bad text throws, and the same
 * message is logged.
 */
#include "engine/graphics/PackedImageRects.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/ThrownMessage.h"

namespace kol {
namespace {

using testing::ThrownMessage;

TEST(PackedImageRectsTest, ReadsSizePagesAndRectanglesWithTheHorizontalBoundsFirst) {
    // Six numbers and no flag, which reads as true.
    const PackedImageRects rects("10 20 1 (0 1 (0 0 5 9 6 12))");
    EXPECT_EQ(rects.GetWidth(), 10);
    EXPECT_EQ(rects.GetHeight(), 20);
    ASSERT_EQ(rects.GetPages().size(), 1u);
    ASSERT_EQ(rects.GetPages()[0].size(), 1u);
    const PackedImageRects::Rect& r = rects.GetPages()[0][0];
    EXPECT_EQ(r.dstX, 0);
    EXPECT_EQ(r.dstY, 0);
    EXPECT_EQ(r.srcLeft, 5);
    EXPECT_EQ(r.srcRight, 9);
    EXPECT_EQ(r.srcTop, 6);
    EXPECT_EQ(r.srcBottom, 12);
    EXPECT_TRUE(r.flag);
}

TEST(PackedImageRectsTest, AGroupBeyondTheCountGrowsThePageListAndOnlyItsPageIsUsed) {
    // Page 2 in the only group makes three pages, with 0 and 1 left empty; a seventh number 0
    // clears the flag.
    const PackedImageRects rects("4 4 1 (2 1 (0 0 0 4 0 4 0))");
    ASSERT_EQ(rects.GetPages().size(), 3u);
    EXPECT_TRUE(rects.GetPages()[0].empty());
    EXPECT_TRUE(rects.GetPages()[1].empty());
    ASSERT_EQ(rects.GetPages()[2].size(), 1u);
    EXPECT_FALSE(rects.GetPages()[2][0].flag);
    EXPECT_EQ(rects.GetUsedPages(), (std::vector<uint32_t>{2}));
}

TEST(PackedImageRectsTest, GroupsOfOnePageAddUpAndWhiteSpaceIsOptional) {
    // Two groups for page 1 add up to three rectangles. No space is needed before a bracket, and
    // text after the last group is ignored.
    const PackedImageRects rects(" 8 8 2(1 1(1 2 0 3 0 3 1))\n(1 2 (0 0 0 1 0 1)(4 4 1 2 1 2 1)) tail");
    ASSERT_EQ(rects.GetPages().size(), 2u);
    EXPECT_TRUE(rects.GetPages()[0].empty());
    ASSERT_EQ(rects.GetPages()[1].size(), 3u);
    EXPECT_EQ(rects.GetPages()[1][0].dstY, 2);
    EXPECT_EQ(rects.GetPages()[1][2].dstX, 4);
    EXPECT_EQ(rects.GetUsedPages(), (std::vector<uint32_t>{1}));
}

TEST(PackedImageRectsTest, OnlyPagesWithRectanglesAreUsedHoweverFarApart) {
    const struct {
        const char* text;
        std::vector<uint32_t> used;
    } cases[] = {
        {"4 4 0", {}},
        {"4 4 2 (0 0) (1 0)", {}},
        {"4 4 3 (0 1 (0 0 0 1 0 1)) (7 0) (4095 1 (0 0 0 1 0 1))", {0, 4095}},
    };
    for (const auto& c : cases) {
        const PackedImageRects rects(c.text);
        EXPECT_EQ(rects.GetUsedPages(), c.used) << c.text;
    }
    // Page 4095 yields a list of 4096 pages, while page 4096 is refused below, so 4095 is the
    // highest index taken.
    EXPECT_EQ(PackedImageRects(cases[2].text).GetPages().size(), 4096u);
}

TEST(PackedImageRectsTest, BadTextIsRefusedAndLoggedBeforeAnythingLargeIsMade) {
    // Refused among others: a flag of 2, fewer groups than the count, left above right or top
    // above bottom, negative source bounds, and counts or pages past the 32-bit range or the page
    // limit.
    const char* cases[] = {
        "4 4 1 [0 0]",
        "",
        "4 4",
        "4 4 1 (0 1 (0 0 0 4 0 4 2))",
        "4 4 1 (0 1 (0 0 0 4 0 4)",
        "4 4 2 (0 0)",
        "4 4 1 (4294967295 1 (0 0 0 1 0 1))",
        "4 4 1 (4096 0)",
        "4 4 4294967295 (0 0)",
        "4 4 99999999999999999999 (0 0)",
        "4 4 1 (0 4294967295 (0 0 0 1 0 1))",
        "4 4 1 (0 1 (0 0 5 4 0 4))",
        "4 4 1 (0 1 (0 0 0 4 4 0))",
        "4 4 1 (0 1 (0 0 -1 4 0 4))",
        "4 4 1 (0 1 (0 0 0 99999999 0 4))",
        "-4 x 1",
        "4 4 1 (-1 0)",
    };
    for (const char* text : cases) {
        testing::CapturingLogBackend log;
        EXPECT_EQ(ThrownMessage([&] { PackedImageRects rects(text); }), "Invalid PackedImageRects string.")
            << text;
        const auto entries = log.Entries();
        ASSERT_FALSE(entries.empty()) << text;
        EXPECT_EQ(entries.back().severity, LogSeverityException) << text;
        EXPECT_NE(entries.back().message.find("Invalid PackedImageRects string."), std::string::npos) << text;
    }
}

// Sizes and destinations may be negative, and a leading plus sign is read.
TEST(PackedImageRectsTest, NegativeSizesAndDestinationsAreKept) {
    const PackedImageRects rects("-4 +5 1 (0 1 (-2 -3 0 1 0 1))");
    EXPECT_EQ(rects.GetWidth(), -4);
    EXPECT_EQ(rects.GetHeight(), 5);
    EXPECT_EQ(rects.GetPages()[0][0].dstX, -2);
    EXPECT_EQ(rects.GetPages()[0][0].dstY, -3);
}

}  // namespace
}  // namespace kol
