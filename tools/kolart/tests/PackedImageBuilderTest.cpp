/*
 * Checks the packed-atlas builder by reading back the rectangle text each image gets and testing
 * it against the pages. ParseRects turns that text into PackedRect records. The first test copies
 * each record's area from its page into a blank image and expects the original pixels back. The
 * second expects the pixels just outside every piece to repeat its edge, the third counts the
 * pieces left once clear tiles are dropped, and the last pins the index XML word for word.
 * Picture's colours vary with position, so a piece put in the wrong place changes the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tools/kolart/PackedImageBuilder.h"

namespace kol::impl {
namespace {

// One piece: its page, where it lands in the rebuilt image, and its area on the page, with right
// and bottom exclusive as the edge test reads them.
struct PackedRect {
    int32_t page;
    int32_t dstX, dstY, left, right, top, bottom;
};

// Reads a rectangle list as the engine does: "W H N", then N groups
// "(page M (dstX dstY srcLeft srcRight srcTop srcBottom) ...)".
std::vector<PackedRect> ParseRects(const std::string& text, IntSize& size) {
    std::istringstream in(text);
    size_t groups = 0;
    in >> size.width >> size.height >> groups;
    std::vector<PackedRect> rects;
    // Each bracket lands in c: operator>> skips whitespace and reads one char, so "(0" gives '('
    // and then the number 0.
    char c = 0;
    for (size_t group = 0; group < groups; ++group) {
        int32_t page = 0;
        size_t count = 0;
        in >> c >> page >> count;
        EXPECT_EQ(c, '(');
        for (size_t i = 0; i < count; ++i) {
            PackedRect rect{page, 0, 0, 0, 0, 0, 0};
            in >> c >> rect.dstX >> rect.dstY >> rect.left >> rect.right >> rect.top >> rect.bottom;
            EXPECT_EQ(c, '(');
            in >> c;
            EXPECT_EQ(c, ')');
            rects.push_back(rect);
        }
        in >> c;
        EXPECT_EQ(c, ')');
    }
    // A failed read leaves the stream failed, so this one check covers every read above; the whole
    // text is printed when it fails.
    EXPECT_FALSE(in.fail()) << text;
    return rects;
}

// An opaque picture whose every pixel differs from its neighbours, with a
// clear square at the top left that covers more than one tile.
ArtImage Picture(int32_t width, int32_t height, int32_t clear) {
    ArtImage image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (x < clear && y < clear) {
                continue;
            }
            uint8_t* pixel = image.Pixel(x, y);
            // The casts wrap at 256, so in a 300-wide picture x = 20 and x = 276 share a red
            // value; alpha 255 keeps every pixel outside the clear square visible.
            pixel[0] = static_cast<uint8_t>(x);
            pixel[1] = static_cast<uint8_t>(y);
            pixel[2] = static_cast<uint8_t>(x ^ y);
            pixel[3] = 255;
        }
    }
    return image;
}

TEST(PackedImageBuilder, ThePiecesPutTogetherGiveTheImageBack) {
    const std::vector<ArtSprite> images = {{"wide", Picture(300, 130, 0)}, {"holed", Picture(200, 200, 100)}};
    const PackedAtlas atlas = BuildPackedAtlas("screens", images, 128, 50);
    ASSERT_EQ(atlas.images.size(), 2u);
    EXPECT_GT(atlas.pages.size(), 1u);

    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(images[i].name);
        EXPECT_EQ(atlas.images[i].source, images[i].name);
        EXPECT_EQ(atlas.images[i].atlas, "screens");
        IntSize size;
        const std::vector<PackedRect> rects = ParseRects(atlas.images[i].rects, size);
        ASSERT_EQ(size, images[i].image.Size());
        ArtImage rebuilt(size.width, size.height);
        for (const PackedRect& rect : rects) {
            ASSERT_LT(static_cast<size_t>(rect.page), atlas.pages.size());
            // The text gives left, right, top, bottom, while the rectangle passed here is left,
            // top, right, bottom, so the fields are reordered.
            CopyPixels(atlas.pages[static_cast<size_t>(rect.page)],
                       {rect.left, rect.top, rect.right, rect.bottom}, rebuilt, rect.dstX, rect.dstY);
        }
        // No piece covers the clear square, so the rebuilt image stays clear there, as the source
        // is.
        EXPECT_EQ(rebuilt.pixels, images[i].image.pixels);
    }
}

TEST(PackedImageBuilder, RepeatsEachPiecesEdgesAroundIt) {
    const PackedAtlas atlas = BuildPackedAtlas("a", {{"wide", Picture(300, 130, 0)}}, 256, 50);
    IntSize size;
    for (const PackedRect& rect : ParseRects(atlas.images[0].rects, size)) {
        const ArtImage& page = atlas.pages[static_cast<size_t>(rect.page)];
        const auto same = [&](int32_t x, int32_t y, int32_t insideX, int32_t insideY) {
            return std::equal(page.Pixel(x, y), page.Pixel(x, y) + 4, page.Pixel(insideX, insideY));
        };
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            EXPECT_TRUE(rect.left == 0 || same(rect.left - 1, y, rect.left, y));
            EXPECT_TRUE(rect.right == page.width || same(rect.right, y, rect.right - 1, y));
        }
        for (int32_t x = rect.left; x < rect.right; ++x) {
            EXPECT_TRUE(rect.top == 0 || same(x, rect.top - 1, x, rect.top));
            EXPECT_TRUE(rect.bottom == page.height || same(x, rect.bottom, x, rect.bottom - 1));
        }
    }
}

TEST(PackedImageBuilder, LeavesOutTilesWithoutAVisiblePixel) {
    // Tiles of 50: the clear square of 100 is four whole tiles of the sixteen.
    const PackedAtlas atlas = BuildPackedAtlas("a", {{"holed", Picture(200, 200, 100)}}, 256, 50);
    IntSize size;
    // That leaves 12 tiles with a visible pixel, one piece each.
    EXPECT_EQ(ParseRects(atlas.images[0].rects, size).size(), 12u);
}

TEST(PackedImageBuilder, TheIndexListsEveryImage) {
    EXPECT_EQ(
        FormatPackedIndexXml({{"sky", "screens", "4 4 1 (0 1 (0 0 0 4 0 4))"}}),
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<quads>\n    <Image>\n        <Source>sky</Source>\n"
        "        <Atlas>screens</Atlas>\n        <PackedRects>4 4 1 (0 1 (0 0 0 4 0 4))</PackedRects>\n"
        "    </Image>\n</quads>\n");
}

}  // namespace
}  // namespace kol::impl
