/*
 * Tests the YCbCr 4:2:0 to BGRA and to luminance conversions against reference formulas written
 * with plain integer arithmetic. Planes holds the three coded planes: a test fills them from
 * functions of position and then hands out YCbCrPicture views of the whole frame or of a region.
 * ConvertOne and LuminanceOf convert a single colour. The larger tests compare every pixel against
 * ReferenceBGRA and ReferenceLuminance. The BGRA comparisons run once for each SIMD path returned
 * by SupportedSimdPaths, and ScopedSimdPath forces that path while it is in scope.
 */
#include "engine/media/YCbCrConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/base/SimdPath.h"
#include "engine/core/base/testing/SimdPaths.h"
#include "engine/media/YCbCrKernels.h"

namespace kol::impl {
namespace {

// Coded planes of a 4:2:0 picture, filled by functions of the plane position.
class Planes {
public:
    // The chroma planes are width/2 by height/2 with integer division, so an odd coded size leaves
    // the last luma column or row without chroma of its own. Every case here uses even coded
    // sizes.
    Planes(int width, int height)
        : width_(width),
          height_(height),
          luma_(size_t(width) * size_t(height)),
          cb_(size_t(width / 2) * size_t(height / 2)),
          cr_(cb_.size()) {}

    // The luma function gets full-resolution positions and the chroma functions get
    // half-resolution ones. Their results are stored as uint8_t, so a function may return a wider
    // integer that wraps into 0..255.
    template <typename Luma, typename Cb, typename Cr>
    void Fill(const Luma& luma, const Cb& cb, const Cr& cr) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                luma_[size_t(y) * size_t(width_) + size_t(x)] = luma(x, y);
            }
        }
        for (int y = 0; y < height_ / 2; ++y) {
            for (int x = 0; x < width_ / 2; ++x) {
                cb_[size_t(y) * size_t(width_ / 2) + size_t(x)] = cb(x, y);
                cr_[size_t(y) * size_t(width_ / 2) + size_t(x)] = cr(x, y);
            }
        }
    }

    // The whole coded frame, or the region at (x, y).
    YCbCrPicture Picture(int x = 0, int y = 0, int width = -1, int height = -1) const {
        // Each plane is packed, with its stride equal to its width. Only the region fields follow
        // the arguments, and a negative width or height means the full coded size.
        YCbCrPicture picture;
        picture.luma = {width_, height_, width_, luma_.data()};
        picture.cb = {width_ / 2, height_ / 2, width_ / 2, cb_.data()};
        picture.cr = {width_ / 2, height_ / 2, width_ / 2, cr_.data()};
        picture.x = x;
        picture.y = y;
        picture.width = width < 0 ? width_ : width;
        picture.height = height < 0 ? height_ : height;
        return picture;
    }

    uint8_t Luma(int x, int y) const { return luma_[size_t(y) * size_t(width_) + size_t(x)]; }
    uint8_t Cb(int x, int y) const { return cb_[size_t(y) * size_t(width_ / 2) + size_t(x)]; }
    uint8_t Cr(int x, int y) const { return cr_[size_t(y) * size_t(width_ / 2) + size_t(x)]; }

private:
    int width_;
    int height_;
    std::vector<uint8_t> luma_;
    std::vector<uint8_t> cb_;
    std::vector<uint8_t> cr_;
};

// Saturates to 0..255 before narrowing, so no value wraps.
uint8_t Clamp(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// The conversion written out with its multiplications, to check the tables:
// blue, green, red, alpha.
std::array<uint8_t, 4> ReferenceBGRA(int y, int u, int v) {
    // 610265 = 38142 x 16 - 7: the luma table carries 7 units of rounding.
    const int lumaTerm = 38142 * (y - 16) + 7;
    // For example, Y=235 with neutral chroma gives lumaTerm = 38142 x 219 + 7 = 8353105, and
    // 8353105 >> 15 = 254 on all three colours, which is the studio-white case.
    return {Clamp((lumaTerm + 66126 * (u - 128)) >> 15),
            Clamp((lumaTerm - 26640 * (v - 128) - 12812 * (u - 128)) >> 15),
            Clamp((lumaTerm + 52298 * (v - 128)) >> 15), 255};
}

uint8_t ReferenceLuminance(int y, int v) {
    // For example, Y=128, V=128: (298 x 128) >> 8 = 149 and (52352 - 56992) >> 8 = -19, since a
    // right shift of a negative value rounds down; the sum is 130. With Y=16 the sum is -1, which
    // clamps to 0.
    return Clamp(((298 * y) >> 8) + ((409 * v - 56992) >> 8));
}

// A 2x2 picture is the smallest whole 4:2:0 frame. The output stride of 8 bytes is two BGRA
// pixels, and only the first pixel is returned.
std::array<uint8_t, 4> ConvertOne(uint8_t y, uint8_t u, uint8_t v) {
    Planes planes(2, 2);
    planes.Fill([y](int, int) { return y; }, [u](int, int) { return u; }, [v](int, int) { return v; });
    std::array<uint8_t, 16> out{};
    ConvertYCbCrToBGRA(planes.Picture(), out.data(), 8);
    return {out[0], out[1], out[2], out[3]};
}

// Cb is fixed at 128 because the luminance reference reads only Y and Cr. The output stride is two
// one-byte pixels.
uint8_t LuminanceOf(uint8_t y, uint8_t v) {
    Planes planes(2, 2);
    planes.Fill([y](int, int) { return y; }, [](int, int) { return uint8_t{128}; },
                [v](int, int) { return v; });
    std::array<uint8_t, 4> out{};
    ConvertYCbCrToLuminance(planes.Picture(), out.data(), 2);
    return out[0];
}

TEST(YCbCrConversionTest, KnownColoursTruncateAndSaturate) {
    struct Case {
        uint8_t y, cb, cr;
        std::array<uint8_t, 4> bgra;
    };
    // For example, the green of {255, 128, 255}: (38142 x 239 + 7 - 26640 x 127) >> 15 = 5732665
    // >> 15 = 174.
    const Case cases[] = {
        {16, 128, 128, {0, 0, 0, 255}},         // studio black
        {235, 128, 128, {254, 254, 254, 255}},  // studio white truncates to 254
        {0, 128, 128, {0, 0, 0, 255}},          // below black clamps to 0
        {15, 128, 128, {0, 0, 0, 255}},        {255, 128, 255, {255, 174, 255, 255}},  // red saturates
        {100, 90, 200, {21, 54, 212, 255}},    {255, 255, 255, {255, 125, 255, 255}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertOne(c.y, c.cb, c.cr), c.bgra) << int(c.y) << " " << int(c.cb) << " " << int(c.cr);
    }
}

TEST(YCbCrConversionTest, LuminanceOfGreyIsTheScaledLumaNotTheRawValue) {
    EXPECT_EQ(LuminanceOf(16, 128), 0);
    EXPECT_EQ(LuminanceOf(128, 128), 130);
    EXPECT_EQ(LuminanceOf(235, 128), 254);
    EXPECT_EQ(LuminanceOf(0, 128), 0);
    EXPECT_EQ(LuminanceOf(255, 255), 255);
}

// Every combination of Y, Cb and Cr appears once: each 2x2 block shares one
// chroma pair and holds four consecutive luma values. Every path gives the formula's
// bytes.
TEST(YCbCrConversionTest, EveryInputMatchesTheConversionFormula) {
    // 2048 x 2048 chroma blocks = 4194304 = 64 blocks x 256 Cb x 256 Cr. The 64 blocks of each
    // chroma pair hold 4 luma values each, covering all 256 lumas.
    constexpr int kSide = 4096;
    constexpr int kChromaSide = kSide / 2;
    Planes planes(kSide, kSide);
    const auto block = [](int x, int y) { return y * kChromaSide + x; };
    // For example, block 64 has Cb = 1 and Cr = 0, and its four pixels hold luma 0 to 3. Block 65
    // holds luma 4 to 7 with the same chroma.
    planes.Fill([&](int x, int y) { return uint8_t((block(x / 2, y / 2) % 64) * 4 + (y % 2) * 2 + x % 2); },
                [&](int x, int y) { return uint8_t(block(x, y) / 64 % 256); },
                [&](int x, int y) { return uint8_t(block(x, y) / 64 / 256); });
    std::vector<uint8_t> luminance(size_t(kSide) * kSide);
    // The luminance conversion runs once, before any path is forced, so only the path active by
    // default is checked for it.
    ConvertYCbCrToLuminance(planes.Picture(), luminance.data(), kSide);
    std::vector<uint8_t> expected(size_t(kSide) * kSide * 4);
    int luminanceMismatches = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int u = planes.Cb(x / 2, y / 2);
            const int v = planes.Cr(x / 2, y / 2);
            const int luma = planes.Luma(x, y);
            const size_t pixel = size_t(y) * kSide + size_t(x);
            const std::array<uint8_t, 4> bgra = ReferenceBGRA(luma, u, v);
            std::copy(bgra.begin(), bgra.end(), expected.begin() + ptrdiff_t(pixel * 4));
            luminanceMismatches += luminance[pixel] != ReferenceLuminance(luma, v) ? 1 : 0;
        }
    }
    EXPECT_EQ(luminanceMismatches, 0);
    std::vector<uint8_t> bgra(expected.size());
    for (SimdPath path : testing::SupportedSimdPaths()) {
        const ScopedSimdPath forced(path);
        // Clearing before each path keeps a path that skips pixels from passing on the bytes the
        // previous path wrote.
        std::fill(bgra.begin(), bgra.end(), uint8_t{0});
        ConvertYCbCrToBGRA(planes.Picture(), bgra.data(), kSide * 4);
        int mismatches = 0;
        for (size_t pixel = 0; pixel < bgra.size() / 4; ++pixel) {
            mismatches += std::memcmp(&expected[pixel * 4], &bgra[pixel * 4], 4) != 0 ? 1 : 0;
        }
        EXPECT_EQ(mismatches, 0) << testing::SimdPathName(path);
    }
}

// The picture region at an offset takes its chroma from the coded position, and
// odd sizes (and a region narrower than a few blocks) convert every pixel, on every path.
TEST(YCbCrConversionTest, PictureRegionsConvertExactly) {
    struct Case {
        int codedWidth, codedHeight, x, y, width, height;
    };
    // The cases are a frame cropped to 360 of its 368 coded rows, an odd-sized region at an odd
    // offset, and a region only 67 pixels wide.
    const Case cases[] = {{640, 368, 0, 0, 640, 360}, {320, 240, 1, 3, 317, 235}, {96, 64, 3, 2, 67, 61}};
    for (SimdPath path : testing::SupportedSimdPaths()) {
        const ScopedSimdPath forced(path);
        for (const Case& c : cases) {
            Planes planes(c.codedWidth, c.codedHeight);
            planes.Fill([](int x, int y) { return uint8_t(x * 7 + y * 13); },
                        [](int x, int y) { return uint8_t(x * 11 + y * 3 + 40); },
                        [](int x, int y) { return uint8_t(x * 5 + y * 17 + 90); });
            const YCbCrPicture picture = planes.Picture(c.x, c.y, c.width, c.height);
            ASSERT_TRUE(IsConvertible(picture));
            const ptrdiff_t stride = ptrdiff_t(c.width) * 4 + 12;  // rows padded to show the stride is used
            // The 0xEE fill marks the padding bytes, which the conversion must leave alone.
            std::vector<uint8_t> bgra(size_t(stride) * size_t(c.height), 0xEE);
            std::vector<uint8_t> luminance(size_t(c.width) * size_t(c.height));
            ConvertYCbCrToBGRA(picture, bgra.data(), stride);
            ConvertYCbCrToLuminance(picture, luminance.data(), c.width);
            int mismatches = 0;
            for (int r = 0; r < c.height; ++r) {
                for (int i = 0; i < c.width; ++i) {
                    const int luma = planes.Luma(c.x + i, c.y + r);
                    // Chroma is indexed by the coded position (c.x + i) / 2, not by i / 2. At an
                    // odd offset the region's first pixel therefore shares its chroma column with
                    // the coded pixel to its left.
                    const int u = planes.Cb((c.x + i) / 2, (c.y + r) / 2);
                    const int v = planes.Cr((c.x + i) / 2, (c.y + r) / 2);
                    const std::array<uint8_t, 4> expected = ReferenceBGRA(luma, u, v);
                    const uint8_t* got = &bgra[size_t(r * stride + i * 4)];
                    if (!std::equal(expected.begin(), expected.end(), got) ||
                        luminance[size_t(r * c.width + i)] != ReferenceLuminance(luma, v)) {
                        ++mismatches;
                    }
                }
                // This is the first padding byte after the row's last pixel; any other value means
                // the row ran long.
                EXPECT_EQ(bgra[size_t(r * stride + c.width * 4)], 0xEE)
                    << "row " << r << " wrote past the picture";
            }
            EXPECT_EQ(mismatches, 0) << testing::SimdPathName(path) << " " << c.width << "x" << c.height
                                     << " at " << c.x << "," << c.y;
        }
    }
}

// A processor that runs AVX2 gets the AVX2 kernel: a build without it would test the
// SSE2 path twice in its place.
TEST(YCbCrConversionTest, TheAvx2KernelIsBuiltWhereTheProcessorRunsIt) {
    // On a processor without AVX2 this test checks nothing.
    if (IsSimdPathSupported(SimdPath::Avx2)) {
        EXPECT_NE(FindAvx2YCbCrKernel(), nullptr);
    }
}

TEST(YCbCrConversionTest, RegionsOutsideThePlanesAreNotConvertible) {
    Planes planes(32, 16);
    EXPECT_TRUE(IsConvertible(planes.Picture()));
    // The region ends exactly at 1 + 31 = 32 columns and 1 + 15 = 16 rows.
    EXPECT_TRUE(IsConvertible(planes.Picture(1, 1, 31, 15)));
    // 1 + 32 = 33 columns runs one past the plane.
    EXPECT_FALSE(IsConvertible(planes.Picture(1, 0, 32, 16)));
    // An empty region is expected to be refused, as is a negative offset.
    EXPECT_FALSE(IsConvertible(planes.Picture(0, 0, 0, 16)));
    EXPECT_FALSE(IsConvertible(planes.Picture(-2, 0, 8, 8)));
    YCbCrPicture shortChroma = planes.Picture();
    // With 7 rows the Cr plane is one short of the 16 / 2 = 8 rows the luma needs.
    shortChroma.cr.height = 7;
    EXPECT_FALSE(IsConvertible(shortChroma));
}

TEST(YCbCrConversionTest, NegativeStridesReadRowsBottomUp) {
    Planes planes(4, 4);
    planes.Fill([](int, int y) { return uint8_t(y < 2 ? 235 : 16); }, [](int, int) { return uint8_t{128}; },
                [](int, int) { return uint8_t{128}; });
    YCbCrPicture flipped = planes.Picture();
    for (YCbCrPlane* plane : {&flipped.luma, &flipped.cb, &flipped.cr}) {
        // Each data pointer moves to its plane's last row: row 3 for luma and row 1 for the 2-row
        // chroma planes.
        plane->data += plane->stride * (plane->height - 1);
        plane->stride = -plane->stride;
    }
    std::vector<uint8_t> out(4 * 4);
    ConvertYCbCrToLuminance(flipped, out.data(), 4);
    // Output row 0 reads coded row 3, whose luma is 16, giving 0. out[15], on output row 3, reads
    // coded row 0, whose luma is 235: (298 x 235) >> 8 = 273, minus 19, gives 254.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[15], 254);
}

}  // namespace
}  // namespace kol::impl
