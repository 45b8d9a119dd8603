/*
 * Tests ShelfPacker, which places rectangles in a fixed area in rows. Each table case starts a
 * fresh 32 × 32 packer with a given spacing and checks where each Insert lands, or that it is
 * refused. A second test inserts 200 varied rectangles into 64 × 64 and checks that no placement
 * leaves the area or overlaps an earlier one.
 */
#include "host/particles/ShelfPacker.h"

#include <gtest/gtest.h>

#include <vector>

namespace host::particles {
namespace {

struct Rect {
    int width;
    int height;
};

struct Expected {
    bool fits;
    int x;
    int y;
};

struct PackCase {
    const char* what;
    int spacing;
    std::vector<Rect> rects;
    std::vector<Expected> places;
};

TEST(ShelfPackerTest, PlacesRectanglesShelfByShelf) {
    // In the first case, the 13-wide rectangle needs more than the 12 left of the row at x 20, so
    // it opens a shelf at y 10. The next 10-wide one still fits at x 20 of the first row. With
    // spacing 1, the third 16-wide rectangle would need x 33, so it drops to y 5 + 1 = 6. In the
    // third case, the 2 × 4 rectangle could sit at x 30 of the 12-high shelf but goes onto the
    // 6-high one at x 12.
    const PackCase cases[] = {
        {"a row fills up, then a new shelf opens under it",
         0,
         {{10, 10}, {10, 10}, {13, 10}, {10, 10}},
         {{true, 0, 0}, {true, 10, 0}, {true, 0, 10}, {true, 20, 0}}},
        {"spacing keeps rectangles apart but not from the edge",
         1,
         {{15, 5}, {16, 5}, {16, 5}},
         {{true, 0, 0}, {true, 16, 0}, {true, 0, 6}}},
        {"a lower rectangle goes onto the lowest shelf that holds it",
         0,
         {{30, 12}, {8, 6}, {4, 6}, {2, 4}},
         {{true, 0, 0}, {true, 0, 12}, {true, 8, 12}, {true, 12, 12}}},
        {"too wide, too high, empty",
         0,
         {{33, 1}, {1, 33}, {0, 4}},
         {{false, 0, 0}, {false, 0, 0}, {false, 0, 0}}},
        {"the area's exact size fits once", 0, {{32, 32}, {1, 1}}, {{true, 0, 0}, {false, 0, 0}}},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShelfPacker packer(32, 32, c.spacing);
        for (size_t i = 0; i < c.rects.size(); ++i) {
            const auto place = packer.Insert(c.rects[i].width, c.rects[i].height);
            ASSERT_EQ(place.has_value(), c.places[i].fits) << "rectangle " << i;
            if (place) {
                EXPECT_EQ(place->x, c.places[i].x) << "rectangle " << i;
                EXPECT_EQ(place->y, c.places[i].y) << "rectangle " << i;
            }
        }
    }
}

TEST(ShelfPackerTest, PlacedRectanglesNeverOverlapOrLeaveTheArea) {
    ShelfPacker packer(64, 64, 1);
    std::vector<std::pair<ShelfPacker::Place, Rect>> placed;
    for (int i = 0; i < 200; ++i) {
        // Sizes cycle through widths 1 to 13 and heights 1 to 11.
        const Rect rect{1 + (i * 7) % 13, 1 + (i * 5) % 11};
        if (const auto place = packer.Insert(rect.width, rect.height)) {
            EXPECT_LE(place->x + rect.width, 64);
            EXPECT_LE(place->y + rect.height, 64);
            for (const auto& [other, size] : placed) {
                const bool apart = place->x + rect.width <= other.x || other.x + size.width <= place->x ||
                                   place->y + rect.height <= other.y || other.y + size.height <= place->y;
                EXPECT_TRUE(apart) << "rectangle " << i;
            }
            placed.push_back({*place, rect});
        }
    }
    // More than 30 placements, so the overlap check covers many pairs.
    EXPECT_GT(placed.size(), 30u);
}

}  // namespace
}  // namespace host::particles
