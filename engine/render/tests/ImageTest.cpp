/*
 * Tests the Image type: its default state, and how Allocate and the constructor size and zero the
 * pixel buffer per pixel type. It also covers how pixel addresses are computed and which channel
 * order each type starts with. GetDecompressed takes the image as a counted pointer and writes a
 * counted result. That result is the image itself for uncompressed types, and for DXT1 it is
 * decoded once and returned again later.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace kol {
namespace {

TEST(Image, DefaultImageIsEmpty) {
    const Image image;
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.GetPixelType(), RGBA8888);
    EXPECT_EQ(image.GetPixels(), nullptr);
    EXPECT_EQ(image.GetPixelAddress(0, 0), nullptr);
    EXPECT_EQ(image.GetName(), "");
}

TEST(Image, AllocateSizesTheBytesByPixelType) {
    struct Case {
        int width;
        int height;
        PixelType type;
        int expectedWidth;
        int expectedHeight;
        size_t bytes;
    };
    // Bytes are width x height x bytes per pixel, for example 3 x 2 x 2 = 12 for RGBA4444. A
    // negative dimension becomes 0 and leaves no bytes. DXT1 and Bit1 get no bytes, so their data
    // is assigned afterwards, as the later tests do.
    const Case cases[] = {
        {3, 2, RGBA8888, 3, 2, 24}, {3, 2, RGB888, 3, 2, 18},   {3, 2, RGBA4444, 3, 2, 12},
        {3, 2, L8, 3, 2, 6},        {-3, 2, RGBA8888, 0, 2, 0}, {3, -1, L8, 3, 0, 0},
        {8, 8, DXT1, 8, 8, 0},      {16, 1, Bit1, 16, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " type " << c.type);
        Image image;
        image.Allocate(c.width, c.height, c.type);
        EXPECT_EQ(image.GetWidth(), c.expectedWidth);
        EXPECT_EQ(image.GetHeight(), c.expectedHeight);
        EXPECT_EQ(image.GetPixelType(), c.type);
        EXPECT_EQ(image.GetPixelBytes().size(), c.bytes);
    }
}

TEST(Image, ConstructorZeroFillsAndAddressesRowsTopFirst) {
    Image image(RGB888, 4, 3);
    for (uint8_t byte : image.GetPixelBytes()) {
        ASSERT_EQ(byte, 0);
    }
    EXPECT_EQ(image.GetPixelAddress(0, 0), image.GetPixels());
    // Rows run top first with no padding: (1, 2) on a 4-wide RGB888 image is (2 x 4 + 1) x 3 = 27
    // bytes in.
    EXPECT_EQ(image.GetPixelAddress(1, 2) - image.GetPixels(), (2 * 4 + 1) * 3);

    Image compressed(DXT1, 8, 8);
    compressed.GetPixelBytes().resize(32);
    // For a compressed type any coordinate yields the start of the data.
    EXPECT_EQ(compressed.GetPixelAddress(5, 5), compressed.GetPixels());
}

TEST(Image, ChannelOrderDefaultsByPixelType) {
    // Colour types start as RGB, while luminance, compressed and one-bit types report
    // ChannelOrderByPixelType. SetChannelOrder replaces the default.
    for (PixelType type : {RGBA8888, RGBX8888, RGBA4444, RGB888, RGB565}) {
        EXPECT_EQ(Image(type, 1, 1).GetChannelOrder(), ChannelOrderRGB) << type;
    }
    for (PixelType type : {LA88, L8, DXT1, Bit1}) {
        EXPECT_EQ(Image(type, 1, 1).GetChannelOrder(), ChannelOrderByPixelType) << type;
    }
    Image frame(RGBA8888, 1, 1);
    frame.SetChannelOrder(ChannelOrderBGR);
    EXPECT_EQ(frame.GetChannelOrder(), ChannelOrderBGR);
}

// The result may be the image itself, so the image is taken only as a counted
// pointer: an image on the stack or inside another object cannot be handed over.
static_assert(!std::is_invocable_v<decltype(&Image::GetDecompressed), RefCounterPtr<Image>&, Image&>);

TEST(Image, UncompressedImageIsItsOwnDecompressedForm) {
    RefCounterPtr<Image> image(new Image(RGBA8888, 2, 2));
    RefCounterPtr<Image> result;
    Image::GetDecompressed(result, image);
    EXPECT_EQ(result.Get(), image.Get());
    // Nothing is cached: the image holds only the references given out.
    EXPECT_EQ(image->GetRefCount(), 2);
}

TEST(Image, DecompressedCopyIsMadeOnceAndNamedAfterTheImage) {
    RefCounterPtr<Image> image(new Image(DXT1, 4, 4));
    image->SetName("tile.pvr");
    // c0 = 0xF800 (red), c1 = 0x001F (blue), every index 1.
    image->GetPixelBytes() = {0x00, 0xF8, 0x1F, 0x00, 0x55, 0x55, 0x55, 0x55};
    RefCounterPtr<Image> first;
    // Index 1 selects c1, so the whole 4x4 block decodes to opaque blue, and the copy takes the
    // source's name.
    Image::GetDecompressed(first, image);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetPixelType(), RGBA8888);
    EXPECT_EQ(first->GetName(), "tile.pvr");
    EXPECT_EQ(ReadPixelRGBA(first->GetPixelAddress(3, 3), RGBA8888), (PixelRGBA{0, 0, 255, 255}));

    // A second request returns the cached copy without decoding the changed data.
    image->GetPixelBytes()[4] = 0;
    RefCounterPtr<Image> second;
    Image::GetDecompressed(second, image);
    EXPECT_EQ(second.Get(), first.Get());
    EXPECT_EQ(ReadPixelRGBA(second->GetPixelAddress(0, 0), RGBA8888), (PixelRGBA{0, 0, 255, 255}));
}

TEST(Image, ResultMayReplaceTheOnlyReferenceToTheImage) {
    RefCounterPtr<Image> image(new Image(Bit1, 8, 1));
    image->GetPixelBytes() = {0x80};
    // Result and input are the same pointer, which afterwards holds the L8 copy. The top bit of
    // 0x80 is the leftmost pixel, so only pixel 0 is 255.
    Image::GetDecompressed(image, image);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixelType(), L8);
    EXPECT_EQ(image->GetPixelBytes(), (std::vector<uint8_t>{255, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Image, Bit1RowsStartOnNewBytesAndUnpackToL8) {
    const RefCounterPtr<Image> image = MakeRef<Image>(Bit1, 10, 2);
    // Row 0: 1011 0000 01.. ; row 1: 0100 0000 10..
    image->GetPixelBytes() = {0xB0, 0x7F, 0x40, 0x80};
    RefCounterPtr<Image> copy;
    // Ten pixels take two bytes per row, and the six bits after each row's tenth pixel are
    // ignored, such as the trailing ones of 0x7F.
    Image::GetDecompressed(copy, image);
    ASSERT_EQ(copy->GetPixelType(), L8);
    ASSERT_EQ(copy->GetWidth(), 10);
    const std::vector<uint8_t> expected = {
        255, 0,   255, 255, 0, 0, 0, 0, 0,   255,  //
        0,   255, 0,   0,   0, 0, 0, 0, 255, 0,    //
    };
    EXPECT_EQ(copy->GetPixelBytes(), expected);
}

TEST(Image, CompressedImageWithoutItsDataDecompressesBlank) {
    struct Case {
        PixelType type;
        int width;
        int height;
        size_t dataBytes;
    };
    // DXT5 8x4 needs two 16-byte blocks, 32 bytes, but has 16, and Bit1 9x2 needs 4 bytes but has
    // 3. In every case the copy keeps the requested size and is all zeros, not the 0xFF supplied.
    const Case cases[] = {
        {DXT5, 8, 4, 16},        // two blocks needed
        {DXT1, 6, 6, 24},        // partial edge blocks count: four needed
        {PVRTC4RGBA, 8, 8, 24},  // 2 x 2 blocks needed
        {PVRTC2RGB, 12, 8, 64},  // not a power of two
        {PVRTC4RGB, 4, 4, 64},   // fewer than two blocks across
        {Bit1, 9, 2, 3},         // two bytes per row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const RefCounterPtr<Image> image = MakeRef<Image>(c.type, c.width, c.height);
        image->GetPixelBytes().assign(c.dataBytes, 0xFF);
        RefCounterPtr<Image> copy;
        Image::GetDecompressed(copy, image);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetWidth(), c.width);
        EXPECT_EQ(copy->GetHeight(), c.height);
        for (uint8_t byte : copy->GetPixelBytes()) {
            ASSERT_EQ(byte, 0);
        }
    }
}

}  // namespace
}  // namespace kol
