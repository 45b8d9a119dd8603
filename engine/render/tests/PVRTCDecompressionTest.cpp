#include "engine/render/PVRTCDecompression.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/PixelType.h"

namespace kol {
namespace {

// Colours as stored: bit 15 set is opaque 5-5-5; colour A's bit 0 is the block's mode.
constexpr uint16_t kOpaqueBlack = 0x8000;
constexpr uint16_t kOpaqueWhite = 0xFFFF;
constexpr uint16_t kModeBit = 1;

void AppendWord(std::vector<uint8_t>& data, uint32_t word) {
    for (int i = 0; i < 4; ++i) {
        data.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
}

struct PVRTCBlock {
    uint32_t modulation = 0;
    uint16_t colourA = kOpaqueBlack;
    uint16_t colourB = kOpaqueWhite;
};

std::vector<uint8_t> MakeData(const std::vector<PVRTCBlock>& blocks) {
    std::vector<uint8_t> data;
    for (const PVRTCBlock& block : blocks) {
        AppendWord(data, block.modulation);
        AppendWord(data, block.colourA | static_cast<uint32_t>(block.colourB) << 16);
    }
    return data;
}

class DecodedImage {
public:
    DecodedImage(const std::vector<uint8_t>& data, bool twoBitMode, int width, int height)
        : width_(width), rgba_(static_cast<size_t>(width) * height * 4) {
        EXPECT_TRUE(CanDecompressPVRTC(width, height, twoBitMode));
        EXPECT_EQ(data.size(), GetPVRTCDataSize(width, height, twoBitMode));
        DecompressPVRTC(rgba_.data(), data.data(), twoBitMode, width, height);
    }

    PixelRGBA At(int x, int y) const {
        const uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

private:
    int width_;
    std::vector<uint8_t> rgba_;
};

TEST(PVRTCDecompression, SizesTheDecoderHandles) {
    struct Case {
        int width;
        int height;
        bool twoBitMode;
        bool handled;
        uint64_t dataSize;
    };
    const Case cases[] = {
        {8, 8, false, true, 32},   {16, 8, true, true, 32},   {32, 8, false, true, 128},
        {64, 16, true, true, 256}, {4, 8, false, false, 32},  {8, 4, false, false, 32},
        {8, 8, true, false, 32},   {12, 8, false, false, 48}, {16, 24, false, false, 192},
        {0, 8, false, false, 32},  {-8, 8, false, false, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << (c.twoBitMode ? " 2-bit" : " 4-bit"));
        EXPECT_EQ(CanDecompressPVRTC(c.width, c.height, c.twoBitMode), c.handled);
        EXPECT_EQ(GetPVRTCDataSize(c.width, c.height, c.twoBitMode), c.dataSize);
    }
}

TEST(PVRTCDecompression, FourBitModulationWeights) {
    // Every row of every block modulates its pixels by the values 0, 1, 2, 3.
    const PVRTCBlock block{0xE4E4E4E4, kOpaqueBlack, kOpaqueWhite};
    const DecodedImage image(MakeData(std::vector<PVRTCBlock>(4, block)), false, 8, 8);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(image.At(0, y), (PixelRGBA{0, 0, 0, 255}));
        EXPECT_EQ(image.At(1, y), (PixelRGBA{95, 95, 95, 255}));
        EXPECT_EQ(image.At(2, y), (PixelRGBA{159, 159, 159, 255}));
        EXPECT_EQ(image.At(7, y), (PixelRGBA{255, 255, 255, 255}));
    }
}

TEST(PVRTCDecompression, FourBitPunchThroughMode) {
    const PVRTCBlock block{0xE4E4E4E4, kOpaqueBlack | kModeBit, kOpaqueWhite};
    const DecodedImage image(MakeData(std::vector<PVRTCBlock>(4, block)), false, 8, 8);
    EXPECT_EQ(image.At(0, 3), (PixelRGBA{0, 0, 0, 255}));
    EXPECT_EQ(image.At(1, 3), (PixelRGBA{127, 127, 127, 255}));
    EXPECT_EQ(image.At(2, 3), (PixelRGBA{127, 127, 127, 0}));
    EXPECT_EQ(image.At(3, 3), (PixelRGBA{255, 255, 255, 255}));
}

TEST(PVRTCDecompression, TranslucentColoursUnpack) {
    // 0x7ABC: alpha 3 bits 111, red 1010, green 1011, blue 1100 (colour A: 110 and the mode bit 0).
    const std::vector<uint8_t> asA = MakeData(std::vector<PVRTCBlock>(4, {0x00000000, 0x7ABC, kOpaqueWhite}));
    EXPECT_EQ(DecodedImage(asA, false, 8, 8).At(5, 6), (PixelRGBA{173, 189, 222, 238}));
    const std::vector<uint8_t> asB = MakeData(std::vector<PVRTCBlock>(4, {0xFFFFFFFF, kOpaqueBlack, 0x7ABC}));
    EXPECT_EQ(DecodedImage(asB, false, 8, 8).At(5, 6), (PixelRGBA{173, 189, 206, 238}));
}

TEST(PVRTCDecompression, OpaqueColoursGiveFullAlpha) {
    // Colour A opaque with red 10, green 20, blue 30 (stored as 15 << 1); colour B opaque grey.
    const uint16_t colourA = 0x8000 | 10 << 10 | 20 << 5 | 30;
    const std::vector<uint8_t> data = MakeData(std::vector<PVRTCBlock>(4, {0x55555555, colourA, 0xC210}));
    const DecodedImage image(data, true, 16, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(image.At(x, y).alpha, 255) << x << ", " << y;
        }
    }
}

TEST(PVRTCDecompression, TwoBitDirectModeUsesOneBitPerPixel) {
    // The first two rows of each block are set (colour B), the last two clear (colour A).
    const PVRTCBlock block{0x0000FFFF, kOpaqueBlack, kOpaqueWhite};
    const DecodedImage image(MakeData(std::vector<PVRTCBlock>(4, block)), true, 16, 8);
    for (int y = 0; y < 8; ++y) {
        const uint8_t expected = (y & 3) < 2 ? 255 : 0;
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(image.At(x, y), (PixelRGBA{expected, expected, expected, 255})) << x << ", " << y;
        }
    }
}

TEST(PVRTCDecompression, TwoBitInterpolatedModeAveragesTheFourNeighbours) {
    // Stored pixels (column + row even): value 3 in rows 0 and 2, value 0 in rows 1 and 3.
    // Every other pixel averages two neighbours of weight 8 and two of weight 0: weight 4.
    const PVRTCBlock block{0x00FF00FF, kOpaqueBlack | kModeBit, kOpaqueWhite};
    const DecodedImage image(MakeData(std::vector<PVRTCBlock>(4, block)), true, 16, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t expected = 127;
            if (((x ^ y) & 1) == 0) {
                expected = (y & 1) == 0 ? 255 : 0;
            }
            ASSERT_EQ(image.At(x, y).red, expected) << x << ", " << y;
        }
    }
}

// Colour A opaque with only the given red value.
uint16_t OpaqueRed(int red) {
    return static_cast<uint16_t>(0x8000 | red << 10);
}

TEST(PVRTCDecompression, NeighbourhoodWrapsAroundTheEdges) {
    // 16x16 in 4-bit mode: 4 x 4 blocks, block (bx, by) at the interleaved index
    // by0 | bx0 << 1 | by1 << 2 | bx1 << 3. Only the corner blocks have red.
    std::vector<PVRTCBlock> blocks(16, PVRTCBlock{0, kOpaqueBlack, kOpaqueBlack});
    blocks[15].colourA = OpaqueRed(1);  // (3, 3)
    blocks[5].colourA = OpaqueRed(2);   // (0, 3)
    blocks[10].colourA = OpaqueRed(4);  // (3, 0)
    blocks[0].colourA = OpaqueRed(8);   // (0, 0)
    const DecodedImage image(MakeData(blocks), false, 16, 16);
    // Pixel (0, 0) lies midway between the four centres: 2 x (1 + 2 + 4 + 8).
    EXPECT_EQ(image.At(0, 0).red, 30);
    // Pixel (1, 1) weighs the blocks 1 : 3 : 3 : 9: (1 + 6 + 12 + 72) / 2 = 45, widened to 46.
    EXPECT_EQ(image.At(1, 1).red, 46);
    // Pixel (2, 2) is the centre of block (0, 0): 8 widened to 66.
    EXPECT_EQ(image.At(2, 2).red, 66);
    EXPECT_EQ(image.At(6, 6).red, 0);
}

TEST(PVRTCDecompression, BlocksOfAWideImageInterleaveOneBit) {
    // 32x8 in 4-bit mode: 8 x 2 blocks; block (5, 1) is at index 1 | 1 << 1 | 2 << 2 = 11.
    std::vector<PVRTCBlock> blocks(16, PVRTCBlock{0, kOpaqueBlack, kOpaqueBlack});
    blocks[11].colourA = 0xFFFE;
    const DecodedImage image(MakeData(blocks), false, 32, 8);
    EXPECT_EQ(image.At(22, 6), (PixelRGBA{255, 255, 255, 255}));
    EXPECT_EQ(image.At(2, 2), (PixelRGBA{0, 0, 0, 255}));
    EXPECT_EQ(image.At(22, 2), (PixelRGBA{0, 0, 0, 255}));
}

}  // namespace
}  // namespace kol
