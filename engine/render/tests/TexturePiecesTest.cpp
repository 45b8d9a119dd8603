/*
 * Tests how images become texture pieces. It covers the extent a piece takes on the device,
 * cutting a strip into frames, trimming transparent borders and padding into power-of-two images.
 * It also covers the errors for frames that cannot fit. Limits are passed as {maximum size,
 * non-power-of-two sides allowed, flags}. Each test inspects the pieces (area and frame rectangle)
 * and the device texture records (extent and source image).
 */
#include "engine/render/TexturePieces.h"

#include <gtest/gtest.h>

#include "engine/core/base/testing/ThrownMessage.h"

namespace kol {
namespace {

using testing::ThrownMessage;

// Every byte is 0xFF, alpha included, so nothing is trimmed as transparent.
RefCounterPtr<Image> MakeOpaqueImage(int width, int height, PixelType type = RGBA8888) {
    RefCounterPtr<Image> image(new Image(type, width, height));
    std::fill(image->GetPixelBytes().begin(), image->GetPixelBytes().end(), 0xFF);
    image->SetName("picture.png");
    return image;
}

// Transparent except for the pixels of the rectangle.
RefCounterPtr<Image> MakeImageVisibleIn(int width, int height, const IntRect& visible) {
    RefCounterPtr<Image> image(new Image(RGBA8888, width, height));
    for (int y = visible.top; y < visible.bottom; ++y) {
        for (int x = visible.left; x < visible.right; ++x) {
            // Only the alpha byte is written. The trimming tests treat the untouched pixels as
            // transparent.
            image->GetPixelAddress(x, y)[3] = 255;
        }
    }
    return image;
}

TEST(GetTexturePieceExtent, RoundsSidesForTheDevice) {
    struct Case {
        const char* what;
        IntRect area;
        bool nonPowerOfTwoAllowed;
        int flags;
        IntRect extent;
    };
    // When non-power-of-two sides are allowed, sides round up to even, or to a multiple of 4 when
    // compressed. Otherwise 20x10 becomes 32x16 while left and top stay, giving {5, 7, 37, 23}.
    // Sides are at least 2, or at least 4 when compressed, so 64x1 becomes 64x2 and 0 becomes 2.
    const Case cases[] = {
        {"odd sides become even", {0, 0, 13, 13}, true, 0, {0, 0, 14, 14}},
        {"compressed sides become multiples of 4", {0, 0, 13, 13}, true, kTextureCompress, {0, 0, 16, 16}},
        {"even sides stay", {0, 0, 20, 10}, true, 0, {0, 0, 20, 10}},
        {"powers of two", {5, 7, 25, 17}, false, 0, {5, 7, 37, 23}},
        {"a power of two stays", {0, 0, 64, 1}, false, 0, {0, 0, 64, 2}},
        {"an empty side becomes one, then two", {0, 0, 0, 3}, false, 0, {0, 0, 2, 4}},
        {"powers of two of at least 4 when compressed", {0, 0, 1, 2}, false, kTextureCompress, {0, 0, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GetTexturePieceExtent(c.area, {2048, c.nonPowerOfTwoAllowed, c.flags}), c.extent);
    }
}

TEST(SplitTextureFrames, CutsFramesSideBySideWithANarrowRest) {
    const RefCounterPtr<Image> image = MakeOpaqueImage(100, 20);
    TexturePieces pieces;
    // Integer division gives 100 / 3 = 33 columns per frame. The one column left over becomes a
    // fourth, narrower piece.
    SplitTextureFrames(pieces, {2048, true, 0}, image, 3);
    ASSERT_EQ(pieces.pieces.size(), 4u);
    ASSERT_EQ(pieces.deviceTextures.size(), 4u);
    const int widths[] = {33, 33, 33, 1};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Each piece has its own device texture at the same index.
        EXPECT_EQ(pieces.pieces[i].deviceTexture, static_cast<int>(i));
        EXPECT_EQ(pieces.pieces[i].area, (IntRect{0, 0, widths[i], 20}));
        EXPECT_EQ(pieces.pieces[i].frameRect, (IntRect{0, 0, widths[i], 20}));
    }
    // Odd widths round up to even device textures: inside the image they take
    // the next column along, at its edge they get a padded image of their own.
    EXPECT_EQ(pieces.deviceTextures[1].extent, (IntRect{33, 0, 67, 20}));
    EXPECT_EQ(pieces.deviceTextures[1].source, image);
    // The leftover piece is 1 column at x = 99. Its padded image is 2 wide, so its extent starts
    // at 0.
    EXPECT_EQ(pieces.deviceTextures[3].extent, (IntRect{0, 0, 2, 20}));
    EXPECT_EQ(pieces.deviceTextures[3].source->GetWidth(), 2);
}

TEST(SplitTextureFrames, RefusesFramesThatCannotBeTextures) {
    struct Case {
        const char* what;
        int width;
        int height;
        int frames;
        const char* message;
    };
    // The frame width in each message is the integer quotient of width by frames. 2 / 3 gives 0,
    // and 130 / 2 gives 65, over the limit of 64. With no frames the width is reported as 0. A
    // height of 65 fails on its own.
    const Case cases[] = {
        {"more frames than columns", 2, 4, 3,
         "Sprite cannot be loaded to the texture memory. Image name: picture.png Frame Size: 0x4, Frame "
         "Count: 3, "
         "Max Texture Size: 64."},
        {"frame wider than the device allows", 130, 4, 2,
         "Sprite cannot be loaded to the texture memory. Image name: picture.png Frame Size: 65x4, Frame "
         "Count: 2, "
         "Max Texture Size: 64."},
        {"image higher than the device allows", 4, 65, 1,
         "Sprite cannot be loaded to the texture memory. Image name: picture.png Frame Size: 4x65, Frame "
         "Count: 1, "
         "Max Texture Size: 64."},
        {"no frames", 4, 4, 0,
         "Sprite cannot be loaded to the texture memory. Image name: picture.png Frame Size: 0x4, Frame "
         "Count: 0, "
         "Max Texture Size: 64."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TexturePieces pieces;
        const RefCounterPtr<Image> image = MakeOpaqueImage(c.width, c.height);
        EXPECT_EQ(ThrownMessage([&] {
                      SplitTextureFrames(pieces, {64, true, 0}, image, c.frames);
                  }),
                  c.message);
    }
}

TEST(BuildTexturePiece, TrimsTheTransparentBorderAndRemembersIt) {
    const RefCounterPtr<Image> image = MakeImageVisibleIn(30, 20, {5, 7, 25, 17});
    TexturePieces pieces;
    BuildTexturePiece(image, {0, 0, 30, 20}, {2048, true, 0}, pieces);
    ASSERT_EQ(pieces.pieces.size(), 1u);
    // The visible 20x10 region becomes the piece, placed at the origin.
    EXPECT_EQ(pieces.pieces[0].area, (IntRect{0, 0, 20, 10}));
    // The frame rectangle places the whole 30x20 rectangle relative to the visible part. The left
    // -5 and top -7 are the trimmed border, the right 25 is 30 - 5 and the bottom 13 is 20 - 7.
    EXPECT_EQ(pieces.pieces[0].frameRect, (IntRect{-5, -7, 25, 13}));
    // Both sides are even and non-power-of-two sides are allowed, so the extent is the visible
    // rectangle inside the source image.
    EXPECT_EQ(pieces.deviceTextures[0].extent, (IntRect{5, 7, 25, 17}));
    EXPECT_EQ(pieces.deviceTextures[0].source, image);
}

TEST(BuildTexturePiece, PadsIntoAPowerOfTwoImageOfItsOwn) {
    const RefCounterPtr<Image> image = MakeImageVisibleIn(30, 20, {5, 7, 25, 17});
    TexturePieces pieces;
    BuildTexturePiece(image, {0, 0, 30, 20}, {2048, false, 0}, pieces);
    EXPECT_EQ(pieces.pieces[0].area, (IntRect{0, 0, 20, 10}));
    EXPECT_EQ(pieces.pieces[0].frameRect, (IntRect{-5, -7, 25, 13}));
    const DeviceTextureRecord& device = pieces.deviceTextures[0];
    // Without non-power-of-two sides, 20x10 needs 32x16, and a new image is made at that size.
    EXPECT_EQ(device.extent, (IntRect{0, 0, 32, 16}));
    ASSERT_NE(device.source, image);
    EXPECT_EQ(device.source->GetWidth(), 32);
    EXPECT_EQ(device.source->GetHeight(), 16);
    // The visible pixels moved to the corner; the padding is transparent.
    EXPECT_EQ(device.source->GetPixelAddress(0, 0)[3], 255);
    // (19, 9) is the last visible pixel. One step right or one step down is padding.
    EXPECT_EQ(device.source->GetPixelAddress(19, 9)[3], 255);
    EXPECT_EQ(device.source->GetPixelAddress(20, 9)[3], 0);
    EXPECT_EQ(device.source->GetPixelAddress(19, 10)[3], 0);
}

TEST(BuildTexturePiece, KeepsTheWholeRectangleWhenAsked) {
    const RefCounterPtr<Image> image = MakeImageVisibleIn(30, 20, {5, 7, 25, 17});
    TexturePieces pieces;
    // kTextureKeepWholeRect skips trimming, so the 28x18 rectangle from (2, 2) keeps its
    // transparent border. Both sides are even, so the extent is the rectangle itself.
    BuildTexturePiece(image, {2, 2, 30, 20}, {2048, true, kTextureKeepWholeRect}, pieces);
    EXPECT_EQ(pieces.pieces[0].area, (IntRect{0, 0, 28, 18}));
    EXPECT_EQ(pieces.pieces[0].frameRect, (IntRect{0, 0, 28, 18}));
    EXPECT_EQ(pieces.deviceTextures[0].extent, (IntRect{2, 2, 30, 20}));
}

TEST(BuildTexturePiece, AnInvisibleRectangleBecomesOnePixel) {
    const RefCounterPtr<Image> image(new Image(RGBA8888, 8, 8));
    TexturePieces pieces;
    BuildTexturePiece(image, {2, 3, 6, 7}, {2048, true, 0}, pieces);
    // With no visible pixel the piece shrinks to one pixel, while the frame rectangle keeps the
    // 4x4 size of the requested rectangle.
    EXPECT_EQ(pieces.pieces[0].area, (IntRect{0, 0, 1, 1}));
    EXPECT_EQ(pieces.pieces[0].frameRect, (IntRect{0, 0, 4, 4}));
}

TEST(BuildTexturePiece, RefusesToPadACompressedImage) {
    const RefCounterPtr<Image> image(new Image(DXT1, 12, 12));
    image->SetName("tiles.dds");
    TexturePieces pieces;
    EXPECT_EQ(ThrownMessage([&] {
                  // As powers of two, the 12x12 DXT1 image needs 16x16, and a compressed image is
                  // refused instead of padded.
                  BuildTexturePiece(image, {0, 0, 12, 12}, {2048, false, 0}, pieces);
              }),
              "Compressed texture cannot be divided in pieces or resized. Image name: tiles.dds Needed size: "
              "16x16.");
    // The throw leaves no partial piece behind.
    EXPECT_TRUE(pieces.pieces.empty());
}

TEST(MakeEmptyTexturePieces, RoundsOnlyToPowersOfTwo) {
    TexturePieces powers;
    // A 100x60 empty texture gets a 128x64 device extent with no source image, while the piece
    // keeps the requested size.
    MakeEmptyTexturePieces(powers, {100, 60}, false);
    EXPECT_EQ(powers.deviceTextures[0].extent, (IntRect{0, 0, 128, 64}));
    EXPECT_FALSE(powers.deviceTextures[0].source);
    EXPECT_EQ(powers.pieces[0].area, (IntRect{0, 0, 100, 60}));
    EXPECT_EQ(powers.pieces[0].frameRect, (IntRect{0, 0, 100, 60}));

    TexturePieces any;
    MakeEmptyTexturePieces(any, {13, 7}, true);
    // With non-power-of-two sides allowed, the odd 13x7 stays exact. GetTexturePieceExtent, by
    // contrast, makes odd sides even.
    EXPECT_EQ(any.deviceTextures[0].extent, (IntRect{0, 0, 13, 7}));
}

}  // namespace
}  // namespace kol
