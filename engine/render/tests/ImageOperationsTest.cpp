/*
 * Exercises the image operations on small images whose contents make each result traceable.
 * Rectangles are {left, top, right, bottom} with right and bottom exclusive, so {1, 1, 3, 3}
 * covers 2x2 pixels. A freshly built image is zero-filled, which the refusal tests use to show
 * that nothing was written.
 */
#include "engine/render/ImageOperations.h"

#include <gtest/gtest.h>

#include "engine/core/base/Exception.h"

namespace kol {
namespace {

// An image whose every byte is its own index plus one, so that copies show where they came from.
RefCounterPtr<Image> MakeNumberedImage(PixelType type, int width, int height) {
    // Counting from one keeps copied bytes apart from the zeros of a fresh destination. Bytes past
    // 255 wrap.
    RefCounterPtr<Image> image(new Image(type, width, height));
    std::vector<uint8_t>& bytes = image->GetPixelBytes();
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i + 1);
    }
    return image;
}

TEST(CopyImageRect, CopiesRowsToTheDestinationPoint) {
    const RefCounterPtr<Image> source = MakeNumberedImage(L8, 4, 3);
    Image destination(L8, 5, 4);
    // Source rows 1 and 2, columns 1 and 2, hold 6, 7 and 10, 11 (index 1 x 4 + 1 = 5 holds 6).
    // They land at columns 2 and 3 of destination rows 1 and 2.
    EXPECT_TRUE(CopyImageRect({1, 1, 3, 3}, destination, *source, 2, 1));
    const std::vector<uint8_t> expected = {
        0, 0, 0,  0,  0,  //
        0, 0, 6,  7,  0,  //
        0, 0, 10, 11, 0,  //
        0, 0, 0,  0,  0,  //
    };
    EXPECT_EQ(destination.GetPixelBytes(), expected);
    // Top equal to bottom copies nothing and still reports success.
    EXPECT_TRUE(CopyImageRect({1, 1, 3, 1}, destination, *source, 0, 0));  // no rows
}

TEST(CopyImageRect, RefusesAndLeavesTheDestinationUnchanged) {
    struct Case {
        const char* what;
        PixelType destinationType;
        IntRect rect;
        int x;
        int y;
    };
    // The destination is 4x3. A 4-wide rectangle at x = 1 needs 5 columns, and a 3-high one at y =
    // 1 needs 4 rows. x = INT32_MAX plus a width of 1 overflows int.
    const Case cases[] = {
        {"different pixel types", RGBA8888, {0, 0, 1, 1}, 0, 0},
        {"destination too narrow", L8, {0, 0, 4, 1}, 1, 0},
        {"destination too low", L8, {0, 0, 1, 3}, 0, 1},
        {"rectangle right beyond source", L8, {2, 0, 5, 1}, 0, 0},
        {"rectangle bottom beyond source", L8, {0, 2, 1, 4}, 0, 0},
        {"negative rectangle left", L8, {-1, 0, 1, 1}, 0, 0},
        {"negative destination point", L8, {0, 0, 1, 1}, 0, -1},
        {"inverted rectangle", L8, {2, 0, 1, 1}, 0, 0},
        {"extent overflowing int", L8, {0, 0, 1, 1}, INT32_MAX, 0},
    };
    const RefCounterPtr<Image> source = MakeNumberedImage(L8, 4, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image destination(c.destinationType, 4, 3);
        EXPECT_FALSE(CopyImageRect(c.rect, destination, *source, c.x, c.y));
        for (uint8_t byte : destination.GetPixelBytes()) {
            ASSERT_EQ(byte, 0);
        }
    }
    // Block-compressed images are refused even with matching types and an in-bounds rectangle.
    Image compressed(DXT1, 4, 4);
    compressed.GetPixelBytes().assign(8, 0);
    Image compressedSource(DXT1, 4, 4);
    compressedSource.GetPixelBytes().assign(8, 1);
    EXPECT_FALSE(CopyImageRect({0, 0, 4, 4}, compressed, compressedSource, 0, 0));
}

TEST(CopyImageRegion, MakesAnImageOfTheRectangle) {
    const RefCounterPtr<Image> source = MakeNumberedImage(LA88, 3, 2);
    RefCounterPtr<Image> region;
    // LA88 has two bytes per pixel and six per row, so columns 1 and 2 give bytes 3 to 6 from row
    // 0 and 9 to 12 from row 1.
    CopyImageRegion({1, 0, 3, 2}, *source, region);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->GetPixelType(), LA88);
    EXPECT_EQ(region->GetWidth(), 2);
    EXPECT_EQ(region->GetHeight(), 2);
    EXPECT_EQ(region->GetPixelBytes(), (std::vector<uint8_t>{3, 4, 5, 6, 9, 10, 11, 12}));

    Image compressed(DXT5, 8, 8);
    compressed.GetPixelBytes().assign(64, 7);
    // A compressed source gives a region with the type and the rectangle's size but no pixel
    // bytes.
    CopyImageRegion({0, 0, 4, 4}, compressed, region);
    EXPECT_EQ(region->GetPixelType(), DXT5);
    EXPECT_EQ(region->GetWidth(), 4);
    EXPECT_TRUE(region->GetPixelBytes().empty());
}

// An RGBA8888 image of the given size, transparent except for the listed pixels.
RefCounterPtr<Image> MakeAlphaImage(PixelType type, int width, int height,
                                    std::initializer_list<std::pair<int, int>> visible) {
    // Sets the last byte of each listed pixel to 1, which is the alpha byte for RGBA8888 and LA88.
    RefCounterPtr<Image> image(new Image(type, width, height));
    for (const auto& [x, y] : visible) {
        image->GetPixelAddress(x, y)[image->GetBytesPerPixel() - 1] = 1;
    }
    return image;
}

TEST(GetVisibleRect, TrimsTransparentRowsAndColumns) {
    struct Case {
        const char* what;
        PixelType type;
        std::initializer_list<std::pair<int, int>> visible;
        IntRect rect;
        IntRect expected;
    };
    // The result is the bounding box of visible pixels inside the rectangle clipped to the image,
    // so {3, 3, 9, 9} keeps only (5, 4). With nothing visible it shrinks to the rectangle's
    // top-left pixel. Types without a used alpha byte return the rectangle unchanged.
    const Case cases[] = {
        {"two pixels", RGBA8888, {{2, 1}, {4, 3}}, {0, 0, 6, 5}, {2, 1, 5, 4}},
        {"luminance and alpha", LA88, {{1, 2}}, {0, 0, 6, 5}, {1, 2, 2, 3}},
        {"only the bottom-right corner", RGBA8888, {{5, 4}}, {1, 1, 6, 5}, {5, 4, 6, 5}},
        {"all transparent", RGBA8888, {}, {2, 1, 6, 5}, {2, 1, 3, 2}},
        {"visible pixel outside the rectangle", RGBA8888, {{0, 0}}, {1, 1, 6, 5}, {1, 1, 2, 2}},
        {"rectangle beyond the image", RGBA8888, {{5, 4}}, {3, 3, 9, 9}, {5, 4, 6, 5}},
        {"no alpha channel", RGB888, {}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"alpha byte unused", RGBX8888, {}, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RefCounterPtr<Image> image = MakeAlphaImage(c.type, 6, 5, c.visible);
        EXPECT_EQ(GetVisibleRect(*image, c.rect), c.expected);
    }
}

TEST(SwapRedBlue, ExchangesFirstAndThirdBytesInsideTheRectangle) {
    const RefCounterPtr<Image> image = MakeNumberedImage(RGB888, 2, 2);
    // Only column 1 changes: 4, 5, 6 becomes 6, 5, 4 and 10, 11, 12 becomes 12, 11, 10. The
    // recorded channel order is not touched.
    SwapRedBlue({1, 0, 2, 2}, *image);
    EXPECT_EQ(image->GetPixelBytes(), (std::vector<uint8_t>{1, 2, 3, 6, 5, 4, 7, 8, 9, 12, 11, 10}));
    EXPECT_EQ(image->GetChannelOrder(), ChannelOrderRGB);

    const RefCounterPtr<Image> rgba = MakeNumberedImage(RGBA8888, 1, 1);
    SwapRedBlue({0, 0, 5, 5}, *rgba);  // clipped to the image
    EXPECT_EQ(rgba->GetPixelBytes(), (std::vector<uint8_t>{3, 2, 1, 4}));

    const RefCounterPtr<Image> luminance = MakeNumberedImage(LA88, 1, 1);
    SwapRedBlue({0, 0, 1, 1}, *luminance);
    EXPECT_EQ(luminance->GetPixelBytes(), (std::vector<uint8_t>{1, 2}));
}

TEST(SwapRedBlue, RotatesTheNibblesOfRGBA4444) {
    Image image(RGBA4444, 1, 1);
    image.GetPixelBytes() = {0x34, 0x12};  // R=1, G=2, B=3, A=4
    // Read as little-endian words, 0x1234 becomes 0x4123 and then 0x3412. Each call moves every
    // nibble one place right, so a second call does not restore the original.
    SwapRedBlue({0, 0, 1, 1}, image);
    EXPECT_EQ(image.GetPixelBytes(), (std::vector<uint8_t>{0x23, 0x41}));
    SwapRedBlue({0, 0, 1, 1}, image);
    EXPECT_EQ(image.GetPixelBytes(), (std::vector<uint8_t>{0x12, 0x34}));
}

TEST(ConvertPixelType, MakesRGBA8888FromRGBAAndRGB) {
    const RefCounterPtr<Image> rgb = MakeNumberedImage(RGB888, 3, 2);
    rgb->SetChannelOrder(ChannelOrderBGR);
    RefCounterPtr<Image> converted;
    // Columns 1 and 2 of both rows are taken. The bytes keep their stored order despite the BGR
    // marking, each pixel gains alpha 255, and the result is marked RGB.
    ConvertPixelType({1, 0, 3, 2}, *rgb, converted);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->GetPixelType(), RGBA8888);
    EXPECT_EQ(converted->GetChannelOrder(), ChannelOrderRGB);
    EXPECT_EQ(converted->GetPixelBytes(),
              (std::vector<uint8_t>{4, 5, 6, 255, 7, 8, 9, 255, 13, 14, 15, 255, 16, 17, 18, 255}));

    const RefCounterPtr<Image> rgba = MakeNumberedImage(RGBA8888, 2, 2);
    ConvertPixelType({0, 1, 2, 2}, *rgba, converted);
    EXPECT_EQ(converted->GetPixelBytes(), (std::vector<uint8_t>{9, 10, 11, 12, 13, 14, 15, 16}));
}

TEST(ConvertPixelType, OtherSourcesFailAtTheFirstRow) {
    const RefCounterPtr<Image> luminance = MakeNumberedImage(L8, 2, 2);
    RefCounterPtr<Image> converted;
    try {
        // The throw comes before the result is assigned, so it stays null.
        ConvertPixelType({0, 0, 2, 2}, *luminance, converted);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetMessage(), "Function ConvertPixelType is not implemented.");
    }
    EXPECT_FALSE(converted);

    // With no rows nothing throws, and the result is 2x0.
    ConvertPixelType({0, 1, 2, 1}, *luminance, converted);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->GetWidth(), 2);
    EXPECT_EQ(converted->GetHeight(), 0);

    const RefCounterPtr<Image> rgb = MakeNumberedImage(RGB888, 2, 2);
    EXPECT_THROW(ConvertPixelType({0, 0, 3, 2}, *rgb, converted), Exception);
}

}  // namespace
}  // namespace kol
