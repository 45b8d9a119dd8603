/*
 * Checks BuildSpriteAtlas, which trims each sprite to its visible pixels, places them all on one
 * page and records where each came from, and FormatSpriteAtlasXml, which writes that record out.
 * ImageWithBlock draws one opaque block whose colours vary with position, so comparing placed
 * pixels with the source exposes a wrong offset. The tests cover trimming and offsets, the
 * one-pixel edge repeat, power-of-two page sizes with a limit, a fully clear sprite and XML
 * escaping.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/base/testing/ThrownMessage.h"
#include "tools/kolart/SpriteAtlasBuilder.h"

namespace kol::impl {
namespace {

// An image of the size with one opaque rectangle whose pixels tell their place apart.
ArtImage ImageWithBlock(IntSize size, const IntRect& block) {
    ArtImage image(size.width, size.height);
    for (int32_t y = block.top; y < block.bottom; ++y) {
        for (int32_t x = block.left; x < block.right; ++x) {
            uint8_t* pixel = image.Pixel(x, y);
            // Alpha is 128 + x + y, so every block pixel counts as visible; for the blocks here it
            // stays at most 254 and does not wrap.
            pixel[0] = static_cast<uint8_t>(x * 7);
            pixel[1] = static_cast<uint8_t>(y * 5);
            pixel[2] = 200;
            pixel[3] = static_cast<uint8_t>(128 + x + y);
        }
    }
    return image;
}

TEST(SpriteAtlasBuilder, TrimsEachSpriteAndKeepsWhereItLayInTheUntrimmedImage) {
    const std::vector<ArtSprite> sprites = {
        {"corner", ImageWithBlock({64, 64}, {40, 50, 64, 64})},
        {"middle", ImageWithBlock({32, 48}, {3, 5, 20, 30})},
        {"full", ImageWithBlock({16, 16}, {0, 0, 16, 16})},
    };
    const SpriteAtlas atlas = BuildSpriteAtlas(sprites, 1024);

    ASSERT_EQ(atlas.entries.size(), 3u);
    struct Expected {
        const char* name;
        IntRect block;
        IntSize untrimmed;
    };
    const Expected expected[] = {
        {"corner", {40, 50, 64, 64}, {64, 64}},
        {"middle", {3, 5, 20, 30}, {32, 48}},
        {"full", {0, 0, 16, 16}, {16, 16}},
    };
    for (size_t i = 0; i < 3; ++i) {
        const SpriteAtlasEntry& entry = atlas.entries[i];
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.name, expected[i].name);
        EXPECT_EQ(entry.rect.Width(), expected[i].block.Width());
        EXPECT_EQ(entry.rect.Height(), expected[i].block.Height());
        // The offset is where the trimmed area starts in the untrimmed image; with the size checks
        // above, the kept area is exactly the block.
        EXPECT_EQ(entry.offsetX, expected[i].block.left);
        EXPECT_EQ(entry.offsetY, expected[i].block.top);
        EXPECT_EQ(entry.untrimmed, expected[i].untrimmed);
        for (int32_t y = 0; y < entry.rect.Height(); ++y) {
            for (int32_t x = 0; x < entry.rect.Width(); ++x) {
                // Each placed pixel must equal the source pixel shifted by the offset, which a
                // wrong offset or a misplaced entry would break.
                const uint8_t* placed = atlas.page.Pixel(entry.rect.left + x, entry.rect.top + y);
                const uint8_t* source = sprites[i].image.Pixel(entry.offsetX + x, entry.offsetY + y);
                ASSERT_TRUE(std::equal(placed, placed + 4, source)) << x << "," << y;
            }
        }
    }
}

// Scaled or turned, a draw samples the texels just outside an entry where
// its edge falls on a pixel's centre: those must repeat the entry's edge, or
// neighbouring pieces show a see-through seam between them.
TEST(SpriteAtlasBuilder, RepeatsEachEntrysEdgePixelsOnceAroundIt) {
    const std::vector<ArtSprite> sprites = {
        {"bar", ImageWithBlock({64, 64}, {0, 0, 12, 64})},
        {"corner", ImageWithBlock({64, 64}, {40, 50, 64, 64})},
        {"full", ImageWithBlock({16, 16}, {0, 0, 16, 16})},
        {"dot", ImageWithBlock({8, 8}, {3, 3, 4, 4})},
    };
    const SpriteAtlas atlas = BuildSpriteAtlas(sprites, 1024);

    const ArtImage& page = atlas.page;
    for (const SpriteAtlasEntry& entry : atlas.entries) {
        SCOPED_TRACE(entry.name);
        const IntRect& rect = entry.rect;
        for (int32_t y = std::max(rect.top - 1, 0); y < std::min(rect.bottom + 1, page.height); ++y) {
            for (int32_t x = std::max(rect.left - 1, 0); x < std::min(rect.right + 1, page.width); ++x) {
                // The loops visit the entry and a one-pixel ring around it, clipped to the page;
                // clamping maps a ring pixel to its nearest inside pixel and a ring corner to the
                // entry's corner. For the 1x1 dot, all eight ring pixels must equal that one
                // pixel.
                const int32_t insideX = std::clamp(x, rect.left, rect.right - 1);
                const int32_t insideY = std::clamp(y, rect.top, rect.bottom - 1);
                ASSERT_TRUE(std::equal(page.Pixel(x, y), page.Pixel(x, y) + 4, page.Pixel(insideX, insideY)))
                    << x << "," << y;
            }
        }
    }
}

TEST(SpriteAtlasBuilder, TakesTheSmallestPowerOfTwoPage) {
    const SpriteAtlas small = BuildSpriteAtlas({{"a", ImageWithBlock({30, 20}, {0, 0, 30, 20})}}, 1024);
    // Each side becomes a power of two: a 30x20 sprite gets 64x32, a 100x20 sprite 128x32, and a
    // 300-wide sprite cannot fit the limit of 256.
    EXPECT_EQ(small.page.Size(), (IntSize{64, 32}));
    const SpriteAtlas wide = BuildSpriteAtlas({{"a", ImageWithBlock({100, 20}, {0, 0, 100, 20})}}, 1024);
    EXPECT_EQ(wide.page.Size(), (IntSize{128, 32}));
    EXPECT_EQ(testing::ThrownMessage([] {
                  BuildSpriteAtlas({{"a", ImageWithBlock({300, 8}, {0, 0, 300, 8})}}, 256);
              }),
              "The sprites do not fit an atlas page of 256 pixels.");
}

TEST(SpriteAtlasBuilder, AClearSpriteKeepsOnePixel) {
    // A fresh 10x10 ArtImage has no visible pixel; the entry still keeps a 1x1 area while its
    // untrimmed size stays 10x10.
    const SpriteAtlas atlas = BuildSpriteAtlas({{"clear", ArtImage(10, 10)}}, 64);
    EXPECT_EQ(atlas.entries[0].rect.Width(), 1);
    EXPECT_EQ(atlas.entries[0].rect.Height(), 1);
    EXPECT_EQ(atlas.entries[0].untrimmed, (IntSize{10, 10}));
}

TEST(SpriteAtlasBuilder, DescribesEveryEntryWithItsUntrimmedSize) {
    // The fields are, in order: name, area as left, top, right, bottom, offsets 3 and 5, and
    // untrimmed size. The XML gives w = 12 - 2 = 10 and h = 24 - 4 = 20, and escapes the angle
    // brackets of the name.
    const std::vector<SpriteAtlasEntry> entries = {{"ball<1>", {2, 4, 12, 24}, 3, 5, {16, 32}}};
    EXPECT_EQ(FormatSpriteAtlasXml(entries),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<TextureAtlas>\n"
              "    <sprite n=\"ball&lt;1&gt;\" x=\"2\" y=\"4\" w=\"10\" h=\"20\" oX=\"3\" oY=\"5\" oW=\"16\" "
              "oH=\"32\"/>\n"
              "</TextureAtlas>\n");
}

}  // namespace
}  // namespace kol::impl
