/*
 * Checks PackRects, which gives each size a page and a top-left position. Placements must lie
 * inside their page and keep the gap from the others on the same page. A rectangle the size of the
 * page takes a page of its own, and sizes that are too big for a page or that need more pages than
 * allowed throw fixed messages.
 */
#include <gtest/gtest.h>

#include "engine/core/base/testing/ThrownMessage.h"
#include "tools/kolart/RectPacker.h"

namespace kol::impl {
namespace {

IntRect PlacedRect(const RectPlacement& place, const IntSize& size) {
    return {place.x, place.y, place.x + size.width, place.y + size.height};
}

// True when the rectangles come closer than the gap.
bool TooClose(const IntRect& a, const IntRect& b, int32_t gap) {
    // An overlap test widened by the gap: with a.right 10 and a gap of 2, b.left 11 counts as too
    // close and b.left 12 does not, given the other axis overlaps.
    return a.left < b.right + gap && b.left < a.right + gap && a.top < b.bottom + gap &&
           b.top < a.bottom + gap;
}

TEST(RectPacker, PlacesEveryRectangleInsideItsPageApartFromTheOthers) {
    std::vector<IntSize> sizes;
    for (int32_t i = 0; i < 40; ++i) {
        sizes.push_back({10 + (i * 7) % 50, 8 + (i * 13) % 40});
    }
    const IntSize page{128, 128};
    const std::vector<RectPlacement> placements = PackRects(sizes, page, 2, 10);
    ASSERT_EQ(placements.size(), sizes.size());
    int32_t pages = 0;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const IntRect rect = PlacedRect(placements[i], sizes[i]);
        EXPECT_GE(rect.left, 0);
        EXPECT_GE(rect.top, 0);
        EXPECT_LE(rect.right, page.width);
        EXPECT_LE(rect.bottom, page.height);
        pages = std::max(pages, placements[i].page + 1);
        for (size_t j = 0; j < i; ++j) {
            if (placements[i].page == placements[j].page) {
                EXPECT_FALSE(TooClose(rect, PlacedRect(placements[j], sizes[j]), 2)) << i << " and " << j;
            }
        }
    }
    EXPECT_GT(pages, 1) << "the rectangles were meant to need more than one page";
}

TEST(RectPacker, ARectangleAsLargeAsThePageFillsIt) {
    // The gap is kept only between rectangles, so a 64x64 rectangle fills a 64x64 page at (0, 0)
    // and the second goes to page 1.
    const std::vector<RectPlacement> placements = PackRects({{64, 64}, {64, 64}}, {64, 64}, 2, 2);
    EXPECT_EQ(placements[0].page, 0);
    EXPECT_EQ(placements[1].page, 1);
    EXPECT_EQ(placements[1].x, 0);
    EXPECT_EQ(placements[1].y, 0);
}

TEST(RectPacker, RefusesWhatNoPageCanHold) {
    EXPECT_EQ(testing::ThrownMessage([] {
                  PackRects({{65, 10}}, {64, 64}, 2, 4);
              }),
              "A rectangle of 65x10 does not fit a page of 64x64.");
    EXPECT_EQ(testing::ThrownMessage([] {
                  // Two 40-wide rectangles plus the gap of 2 need 82 pixels either way, more than
                  // 64, so each takes its own page and three exceed the limit of 2.
                  PackRects({{40, 40}, {40, 40}, {40, 40}}, {64, 64}, 2, 2);
              }),
              "The rectangles need more than 2 pages.");
}

}  // namespace
}  // namespace kol::impl
