#include "engine/core/pixels/DXTCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace kol {
namespace {

// A colour part: two RGB565 end points and one index byte per row.
std::vector<uint8_t> ColourPart(uint16_t c0, uint16_t c1, std::array<uint8_t, 4> rows) {
    return {static_cast<uint8_t>(c0),
            static_cast<uint8_t>(c0 >> 8),
            static_cast<uint8_t>(c1),
            static_cast<uint8_t>(c1 >> 8),
            rows[0],
            rows[1],
            rows[2],
            rows[3]};
}

std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Row 0 uses indices 0, 1, 2, 3 from left to right; the other rows index 0.
constexpr std::array<uint8_t, 4> kAllCodesInRowZero = {0xE4, 0, 0, 0};

TEST(DXTCodec, FourColourBlock) {
    DXTBlockPixels pixels;
    DecompressDXTBlock(ColourPart(0xF800, 0x001F, kAllCodesInRowZero).data(), DXTFormat::DXT1, pixels);
    EXPECT_EQ(pixels[0], (PixelRGBA{255, 0, 0, 255}));
    EXPECT_EQ(pixels[1], (PixelRGBA{0, 0, 255, 255}));
    EXPECT_EQ(pixels[2], (PixelRGBA{170, 0, 85, 255}));
    EXPECT_EQ(pixels[3], (PixelRGBA{85, 0, 170, 255}));
    EXPECT_EQ(pixels[15], (PixelRGBA{255, 0, 0, 255}));
}

TEST(DXTCodec, EndPointsWidenByReplicatingHighBits) {
    DXTBlockPixels pixels;
    // 0x8410: red 16, green 32, blue 16; 0x0841: red 1, green 2, blue 1.
    DecompressDXTBlock(ColourPart(0x8410, 0x0841, kAllCodesInRowZero).data(), DXTFormat::DXT1, pixels);
    EXPECT_EQ(pixels[0], (PixelRGBA{132, 130, 132, 255}));
    EXPECT_EQ(pixels[1], (PixelRGBA{8, 8, 8, 255}));
}

TEST(DXTCodec, ThreeColourModeOnlyForDXT1) {
    const std::vector<uint8_t> colour = ColourPart(0x001F, 0xF800, kAllCodesInRowZero);
    DXTBlockPixels pixels;
    DecompressDXTBlock(colour.data(), DXTFormat::DXT1, pixels);
    EXPECT_EQ(pixels[2], (PixelRGBA{127, 0, 127, 255}));
    EXPECT_EQ(pixels[3], (PixelRGBA{0, 0, 0, 0}));

    // Equal end points in DXT1: code 3 is transparent black.
    DecompressDXTBlock(ColourPart(0x07E0, 0x07E0, kAllCodesInRowZero).data(), DXTFormat::DXT1, pixels);
    EXPECT_EQ(pixels[2], (PixelRGBA{0, 255, 0, 255}));
    EXPECT_EQ(pixels[3], (PixelRGBA{0, 0, 0, 0}));

    // The same colour part in DXT3 decodes four colours and keeps the alpha part's alphas.
    const std::vector<uint8_t> dxt3 = Concat({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                             ColourPart(0x07E0, 0x07E0, kAllCodesInRowZero));
    DecompressDXTBlock(dxt3.data(), DXTFormat::DXT3, pixels);
    EXPECT_EQ(pixels[3], (PixelRGBA{0, 255, 0, 255}));

    const std::vector<uint8_t> dxt5 = Concat({100, 100, 0, 0, 0, 0, 0, 0}, colour);
    DecompressDXTBlock(dxt5.data(), DXTFormat::DXT5, pixels);
    EXPECT_EQ(pixels[2], (PixelRGBA{85, 0, 170, 100}));
    EXPECT_EQ(pixels[3], (PixelRGBA{170, 0, 85, 100}));
}

TEST(DXTCodec, DXT3AlphaNibblesLowFirst) {
    // Row 0: alphas 0x1, 0x2, 0xF, 0x0; the other rows 0x8.
    const std::vector<uint8_t> block =
        Concat({0x21, 0x0F, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}, ColourPart(0xFFFF, 0xFFFF, {0, 0, 0, 0}));
    DXTBlockPixels pixels;
    DecompressDXTBlock(block.data(), DXTFormat::DXT3, pixels);
    const uint8_t expected[16] = {17, 34, 255, 0, 136, 136, 136, 136, 136, 136, 136, 136, 136, 136, 136, 136};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(pixels[i].alpha, expected[i]) << i;
        EXPECT_EQ(pixels[i].red, 255) << i;
    }
}

// A DXT5 alpha part whose pixel i uses index indices[i].
std::vector<uint8_t> DXT5AlphaPart(uint8_t a0, uint8_t a1, const std::array<int, 16>& indices) {
    std::vector<uint8_t> part = {a0, a1};
    for (int group = 0; group < 2; ++group) {
        uint32_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits |= static_cast<uint32_t>(indices[group * 8 + i]) << (3 * i);
        }
        part.insert(part.end(), {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                 static_cast<uint8_t>(bits >> 16)});
    }
    return part;
}

TEST(DXTCodec, DXT5AlphaCodes) {
    struct Case {
        uint8_t a0;
        uint8_t a1;
        std::array<int, 8> codes;
    };
    const Case cases[] = {
        // a1 < a0: six interpolated values, integer division by 7.
        {200, 60, {200, 60, 180, 160, 140, 120, 100, 80}},
        {255, 0, {255, 0, 218, 182, 145, 109, 72, 36}},
        // a1 >= a0: four interpolated values, then 0 and 255.
        {60, 200, {60, 200, 88, 116, 144, 172, 0, 255}},
        {200, 200, {200, 200, 200, 200, 200, 200, 0, 255}},
    };
    const std::array<int, 16> indices = {0, 1, 2, 3, 4, 5, 6, 7, 7, 6, 5, 4, 3, 2, 1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int{c.a0} << ", " << int{c.a1});
        const std::vector<uint8_t> block =
            Concat(DXT5AlphaPart(c.a0, c.a1, indices), ColourPart(0, 0, {0, 0, 0, 0}));
        DXTBlockPixels pixels;
        DecompressDXTBlock(block.data(), DXTFormat::DXT5, pixels);
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(pixels[i].alpha, c.codes[indices[i]]) << "pixel " << i;
        }
    }
}

TEST(DXTCodec, PartialEdgeBlocksWriteOnlyPixelsInsideTheImage) {
    // A 6x6 image has 2 x 2 blocks: red, green / blue, white, each with every index 0.
    const uint16_t colours[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    std::vector<uint8_t> data;
    for (uint16_t colour : colours) {
        data = Concat(data, ColourPart(colour, 0, {0, 0, 0, 0}));
    }
    ASSERT_EQ(data.size(), GetDXTDataSize(6, 6, DXTFormat::DXT1));
    // One guard byte past the image shows that nothing is written outside it.
    std::vector<uint8_t> rgba(6 * 6 * 4 + 1, 0xAB);
    DecompressDXTImage(rgba.data(), 6, 6, data.data(), DXTFormat::DXT1);
    EXPECT_EQ(rgba.back(), 0xAB);
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &rgba[(y * 6 + x) * 4];
        return PixelRGBA{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(0, 0), (PixelRGBA{255, 0, 0, 255}));
    EXPECT_EQ(pixel(3, 3), (PixelRGBA{255, 0, 0, 255}));
    EXPECT_EQ(pixel(5, 0), (PixelRGBA{0, 255, 0, 255}));
    EXPECT_EQ(pixel(0, 5), (PixelRGBA{0, 0, 255, 255}));
    EXPECT_EQ(pixel(5, 5), (PixelRGBA{255, 255, 255, 255}));
    EXPECT_EQ(pixel(4, 4), (PixelRGBA{255, 255, 255, 255}));
}

TEST(DXTCodec, DataSizeCountsPartialBlocks) {
    EXPECT_EQ(GetDXTDataSize(6, 6, DXTFormat::DXT1), 32u);
    EXPECT_EQ(GetDXTDataSize(8, 4, DXTFormat::DXT3), 32u);
    EXPECT_EQ(GetDXTDataSize(1, 9, DXTFormat::DXT5), 48u);
    EXPECT_EQ(GetDXTDataSize(0, 9, DXTFormat::DXT5), 0u);
}

int LargestColourError(const PixelRGBA& a, const PixelRGBA& b) {
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

// Pixel i of a smooth block: red up and blue down by 4 a pixel, as a picture
// has it.
PixelRGBA Shade(int i) {
    return {static_cast<uint8_t>(64 + 4 * i), 128, static_cast<uint8_t>(192 - 4 * i), 255};
}

DXTBlockPixels RoundTrip(const DXTBlockPixels& pixels, DXTFormat format) {
    uint8_t block[16] = {};
    CompressDXTBlock(pixels, format, block);
    DXTBlockPixels decoded;
    DecompressDXTBlock(block, format, decoded);
    return decoded;
}

// Pixels of alpha below 128 come back as DXT1's transparent black, the others
// opaque and near their colour.
TEST(DXTCodec, DXT1KeepsTransparentPixelsTransparent) {
    constexpr PixelRGBA kClear{0, 0, 0, 0};
    constexpr PixelRGBA kRed{255, 0, 0, 255};
    constexpr PixelRGBA kBlue{0, 0, 255, 255};
    struct Case {
        const char* name;
        DXTBlockPixels pixels;
        int allowedError;
    };
    std::vector<Case> cases;
    DXTBlockPixels allClear;
    allClear.fill(kClear);
    cases.push_back({"every pixel transparent", allClear, 0});
    DXTBlockPixels halves;
    for (int i = 0; i < 16; ++i) {
        halves[i] = i % 4 < 2 ? kClear : (i < 8 ? kRed : kBlue);
    }
    cases.push_back({"left half transparent, red and blue", halves, 8});
    DXTBlockPixels gradient;
    for (int i = 0; i < 16; ++i) {
        gradient[i] = Shade(i);
    }
    gradient[5].alpha = 0;
    // Three codes a third of the range apart, each end point off by up to 4.
    cases.push_back({"one transparent pixel in a gradient", gradient, 20});
    DXTBlockPixels threshold;
    threshold.fill({40, 200, 90, 128});
    threshold[0].alpha = 127;
    threshold[15] = {200, 200, 200, 127};
    cases.push_back({"alpha 127 is transparent, 128 opaque", threshold, 8});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DXTBlockPixels decoded = RoundTrip(c.pixels, DXTFormat::DXT1);
        for (int i = 0; i < 16; ++i) {
            if (c.pixels[i].alpha < 128) {
                EXPECT_EQ(decoded[i], kClear) << "pixel " << i;
            } else {
                EXPECT_EQ(decoded[i].alpha, 255) << "pixel " << i;
                EXPECT_LE(LargestColourError(decoded[i], c.pixels[i]), c.allowedError) << "pixel " << i;
            }
        }
    }
}

// Opaque blocks never use the transparent code, also where the encoder picks
// equal end points (solid colours, which turn DXT1 to its three-colour mode).
TEST(DXTCodec, OpaqueDXT1BlocksStayOpaque) {
    std::minstd_rand random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int trial = 0; trial < 300; ++trial) {
        DXTBlockPixels pixels;
        const bool solid = trial % 3 == 0;
        const PixelRGBA first{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                              static_cast<uint8_t>(byte(random)), 255};
        for (PixelRGBA& pixel : pixels) {
            pixel = solid ? first
                          : PixelRGBA{static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                                      static_cast<uint8_t>(byte(random)),
                                      static_cast<uint8_t>(128 + byte(random) / 2)};
        }
        const DXTBlockPixels decoded = RoundTrip(pixels, DXTFormat::DXT1);
        for (int i = 0; i < 16; ++i) {
            ASSERT_EQ(decoded[i].alpha, 255) << "trial " << trial << ", pixel " << i;
        }
        if (solid) {
            EXPECT_LE(LargestColourError(decoded[0], first), 4) << "trial " << trial;
        }
    }
}

// DXT3 keeps alphas to the nearest of 16 levels; DXT5 interpolates between two
// end points, which a block of two alphas hits exactly.
TEST(DXTCodec, AlphaFormatsKeepTheAlphas) {
    DXTBlockPixels pixels;
    for (int i = 0; i < 16; ++i) {
        pixels[i] = Shade(i);
        pixels[i].alpha = static_cast<uint8_t>(i % 2 == 0 ? 20 : 230);
    }
    struct Case {
        DXTFormat format;
        int allowedAlphaError;
    };
    for (const Case& c : {Case{DXTFormat::DXT3, 8}, Case{DXTFormat::DXT5, 0}}) {
        const DXTBlockPixels decoded = RoundTrip(pixels, c.format);
        for (int i = 0; i < 16; ++i) {
            EXPECT_LE(std::abs(decoded[i].alpha - pixels[i].alpha), c.allowedAlphaError) << "pixel " << i;
            EXPECT_LE(LargestColourError(decoded[i], pixels[i]), 16) << "pixel " << i;
        }
    }
}

}  // namespace
}  // namespace kol
