/*
 * Table-driven checks of the pixel type helpers: the size queries for each type, and
 * ReadPixelRGBA, which turns one stored pixel into a PixelRGBA.
 */
#include "engine/render/PixelType.h"

#include <gtest/gtest.h>

namespace kol {
namespace {

struct PixelTypeCase {
    PixelType type;
    int bytesPerPixel;
    PixelBlockSize blockSize;
    int blockBytes;
    bool compressed;
};

// Compressed types report 0 bytes per pixel and are sized by their block; Bit1 counts as
// compressed, with 8 pixels in 1 byte. Values outside the enum, such as 15 and -1, give a 1x1
// block of 0 bytes and are not compressed.
TEST(PixelType, SizesOfEveryType) {
    const PixelTypeCase cases[] = {
        {RGBA8888, 4, {1, 1}, 4, false},
        {RGBX8888, 4, {1, 1}, 4, false},
        {RGBA4444, 2, {1, 1}, 2, false},
        {RGB888, 3, {1, 1}, 3, false},
        {RGB565, 2, {1, 1}, 2, false},
        {LA88, 2, {1, 1}, 2, false},
        {L8, 1, {1, 1}, 1, false},
        {DXT1, 0, {4, 4}, 8, true},
        {DXT3, 0, {4, 4}, 16, true},
        {DXT5, 0, {4, 4}, 16, true},
        {PVRTC2RGB, 0, {8, 4}, 8, true},
        {PVRTC2RGBA, 0, {8, 4}, 8, true},
        {PVRTC4RGB, 0, {4, 4}, 8, true},
        {PVRTC4RGBA, 0, {4, 4}, 8, true},
        {Bit1, 0, {8, 1}, 1, true},
        {PixelType(15), 0, {1, 1}, 0, false},
        {PixelType(-1), 0, {1, 1}, 0, false},
    };
    for (const PixelTypeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(GetBytesPerPixel(c.type), c.bytesPerPixel);
        EXPECT_EQ(GetPixelTypeBlockSize(c.type), c.blockSize);
        EXPECT_EQ(GetPixelTypeBlockBytes(c.type), c.blockBytes);
        EXPECT_EQ(IsCompressedPixelType(c.type), c.compressed);
    }
}

struct ReadCase {
    PixelType type;
    // Unlisted bytes are zero, and each layout reads only as many bytes as it needs.
    uint8_t bytes[4];
    PixelRGBA expected;
};

TEST(PixelType, ReadPixelRGBAByteLayouts) {
    // Layouts without alpha read as 255, LA88 copies its luminance to red, green and blue, and
    // compressed types read as opaque black.
    const ReadCase cases[] = {
        {RGBA8888, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {RGBX8888, {1, 2, 3, 4}, {1, 2, 3, 255}},
        {RGB888, {1, 2, 3, 4}, {1, 2, 3, 255}},
        // 0x1234 little-endian: the nibbles R=1, G=2, B=3, A=4, not scaled.
        {RGBA4444, {0x34, 0x12}, {1, 2, 3, 4}},
        {RGBA4444, {0xFF, 0xFF}, {15, 15, 15, 15}},
        // 0xFFFF: 31 << 3, 63 << 2, 31 << 3 without replicating the high bits.
        {RGB565, {0xFF, 0xFF}, {248, 252, 248, 255}},
        // 0x0821: red 1, green 1, blue 1.
        {RGB565, {0x21, 0x08}, {8, 4, 8, 255}},
        {LA88, {7, 9}, {7, 7, 7, 9}},
        {L8, {200}, {200, 200, 200, 255}},
        {DXT1, {1, 2, 3, 4}, {0, 0, 0, 255}},
        {Bit1, {0xFF}, {0, 0, 0, 255}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(ReadPixelRGBA(c.bytes, c.type), c.expected);
    }
}

}  // namespace
}  // namespace kol
