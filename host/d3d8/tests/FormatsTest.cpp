/*
 * Tests pixel-format conversion and D3DX surface loading. It covers WritePixels and ReadPixels
 * round trips, luminance weights and pitch and size rules. It also covers DXT compression within a
 * bounded error, DXT blocks kept as they are, DXT1's one-bit alpha, and conversion between formats
 * with scaling refused. TextureSurface owns a one-level managed texture and its surface, loads it
 * through D3DXLoadSurfaceFromMemory and reads it back as bytes or decoded pixels. Each texture
 * test makes its own DeviceFixture before its texture.
 */
#include "host/d3d8/Formats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "host/d3d8/D3DX.h"
#include "host/d3d8/testing/DeviceFixture.h"

namespace host::d3d8 {
namespace {

using testing::DeviceFixture;

// Pixels that every format can hold exactly, in its own precision.
std::vector<std::uint32_t> Representable(D3DFORMAT format) {
    // A8R8G8B8 and the DXT formats fall to the default case; formats without alpha get opaque
    // values, and the luminance formats get greys whose three channels match.
    switch (format) {
        case D3DFMT_R8G8B8:
        case D3DFMT_X8R8G8B8:
            return {0xFF000000, 0xFFFFFFFF, 0xFF123456, 0xFFFEDCBA};
        case D3DFMT_R5G6B5:
            return {0xFF000000, 0xFFFFFFFF, 0xFF8482C5, 0xFF0041FF};
        case D3DFMT_A4R4G4B4:
            return {0x00000000, 0xFFFFFFFF, 0x8811AA33, 0x44FF0066};
        case D3DFMT_L8:
            return {0xFF000000, 0xFFFFFFFF, 0xFF7F7F7F, 0xFF121212};
        case D3DFMT_A8L8:
            return {0x00000000, 0xFFFFFFFF, 0x807F7F7F, 0x12343434};
        case D3DFMT_A4L4:
            return {0x00000000, 0xFFFFFFFF, 0x88333333, 0x11CCCCCC};
        default:
            return {0x00000000, 0xFFFFFFFF, 0x80123456, 0x01FEDCBA};
    }
}

TEST(FormatsTest, EveryPlainFormatConvertsToA8R8G8B8AndBack) {
    for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5, D3DFMT_A4R4G4B4,
                             D3DFMT_L8, D3DFMT_A8L8, D3DFMT_A4L4}) {
        const std::vector<std::uint32_t> pixels = Representable(format);
        const int width = static_cast<int>(pixels.size());
        // One row as wide as the list, sized by the format's own byte count.
        std::vector<std::uint8_t> bytes(GetSurfaceBytes(format, width, 1));
        WritePixels(format, pixels.data(), pixels.size(), width, 1, bytes.data(), bytes.size());
        std::vector<std::uint32_t> back(pixels.size());
        ReadPixels(format, bytes.data(), bytes.size(), width, 1, back.data(), back.size());
        EXPECT_EQ(back, pixels) << "format " << format;
    }
}

TEST(FormatsTest, ColourBecomesLuminanceAndGreyStaysGrey) {
    const std::vector<std::uint32_t> pixels{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080};
    std::vector<std::uint8_t> luminance(4);
    WritePixels(D3DFMT_L8, pixels.data(), 4, 4, 1, luminance.data(), 4);
    // Red, green and blue weigh 54, 182 and 19, which sum to 255, and mid grey keeps 128.
    EXPECT_EQ(luminance, (std::vector<std::uint8_t>{54, 182, 19, 128}));
}

TEST(FormatsTest, LayoutsAndSizesOfTheFormats) {
    // R8G8B8 packs 3 bytes a pixel, so 5 wide is 15. DXT sizes count whole 4 by 4 blocks: 6 by 6
    // rounds up to four blocks of 8 bytes, and 8 by 4 is two blocks of 16.
    EXPECT_EQ(GetRowPitch(D3DFMT_R8G8B8, 5), 15u);
    EXPECT_EQ(GetSurfaceBytes(D3DFMT_DXT1, 6, 6), 4u * 8);
    EXPECT_EQ(GetSurfaceBytes(D3DFMT_DXT5, 8, 4), 2u * 16);
    EXPECT_FALSE(IsSurfaceFormat(D3DFMT_INDEX16));
}

std::vector<std::uint32_t> SmoothPicture(int width, int height, bool withAlpha) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Alpha ramps from 0 in the first column to 255 in the last; red climbs 8 per column,
            // green 8 per row, and blue stays 0x40.
            const std::uint32_t alpha = withAlpha ? static_cast<std::uint32_t>(x * 255 / (width - 1)) : 255;
            pixels.push_back(alpha << 24 | static_cast<std::uint32_t>(x * 8) << 16 |
                             static_cast<std::uint32_t>(y * 8) << 8 | 0x40);
        }
    }
    return pixels;
}

// Largest absolute difference over all four 8-bit channels of every pixel pair, walking the length
// of a.
int LargestChannelError(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift < 32; shift += 8) {
            largest = std::max(largest, std::abs(static_cast<int>(a[i] >> shift & 255) -
                                                 static_cast<int>(b[i] >> shift & 255)));
        }
    }
    return largest;
}

// The one surface of a one-level managed texture, and what it holds.
class TextureSurface {
public:
    TextureSurface(DeviceFixture& fixture, int width, int height, D3DFORMAT format)
        : width_(width), height_(height), format_(format) {
        fixture.Device().CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture_);
        texture_->GetSurfaceLevel(0, &surface_);
    }
    TextureSurface(const TextureSurface&) = delete;
    TextureSurface& operator=(const TextureSurface&) = delete;
    ~TextureSurface() {
        surface_->Release();
        texture_->Release();
    }

    IDirect3DSurface8* Get() const { return surface_; }

    // Loads the whole surface from bytes of a format, rows of the given pitch.
    HRESULT Load(const void* source, D3DFORMAT sourceFormat, std::size_t sourcePitch) {
        const RECT whole{0, 0, width_, height_};
        // Source and destination rectangles are both the whole surface, so nothing is scaled; the
        // filter is D3DX_DEFAULT and the colour key 0.
        return D3DXLoadSurfaceFromMemory(surface_, nullptr, &whole, source, sourceFormat,
                                         static_cast<UINT>(sourcePitch), nullptr, &whole, D3DX_DEFAULT, 0);
    }

    std::vector<std::uint8_t> Bytes() const {
        D3DLOCKED_RECT locked;
        EXPECT_EQ(surface_->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Checks that the locked pitch is the format's packed row pitch, so copying
        // GetSurfaceBytes bytes from pBits gives the surface as it is stored.
        EXPECT_EQ(static_cast<std::size_t>(locked.Pitch), GetRowPitch(format_, width_));
        const auto* bytes = static_cast<const std::uint8_t*>(locked.pBits);
        std::vector<std::uint8_t> copy(bytes, bytes + GetSurfaceBytes(format_, width_, height_));
        surface_->UnlockRect();
        return copy;
    }

    // The texels as 0xAARRGGBB values, rows from the top.
    std::vector<std::uint32_t> Pixels() const {
        const std::vector<std::uint8_t> bytes = Bytes();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width_) * height_);
        // Decodes the stored bytes into width by height 0xAARRGGBB values.
        ReadPixels(format_, bytes.data(), GetRowPitch(format_, width_), width_, height_, pixels.data(),
                   static_cast<std::size_t>(width_));
        return pixels;
    }

private:
    int width_;
    int height_;
    D3DFORMAT format_;
    IDirect3DTexture8* texture_ = nullptr;
    IDirect3DSurface8* surface_ = nullptr;
};

// Loads a smooth A8R8G8B8 picture into a DXT texture, as the engine compresses its
// textures, and reads it back decoded. A block keeps four colours on one line
// between two 5-6-5 end points, while this picture climbs in red across and in
// green down (8 per pixel): a channel may miss by up to two pixels' steps.
TEST(FormatsTest, DXTSurfacesLoadedFromMemoryDecodeWithinTheCodecsError) {
    struct Case {
        D3DFORMAT format;
        bool alpha;
        int allowedError;
    };
    for (const Case& c :
         {Case{D3DFMT_DXT1, false, 16}, Case{D3DFMT_DXT3, true, 16}, Case{D3DFMT_DXT5, true, 16}}) {
        DeviceFixture fixture(4, 4);
        // 16 by 8 is four by two blocks; red reaches 120 across and green 56 down.
        const std::vector<std::uint32_t> picture = SmoothPicture(16, 8, c.alpha);
        TextureSurface surface(fixture, 16, 8, c.format);
        ASSERT_EQ(surface.Load(picture.data(), D3DFMT_A8R8G8B8, 16 * 4), D3D_OK);
        EXPECT_LE(LargestChannelError(surface.Pixels(), picture), c.allowedError) << "format " << c.format;
    }
}

// DXT data loaded into a texture of its own format keeps its blocks as they are,
// also blocks that no encoder would make.
TEST(FormatsTest, DXTLoadedIntoItsOwnFormatKeepsItsBlocks) {
    // A fixed seed gives the same bytes on every run.
    std::minstd_rand random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5}) {
        DeviceFixture fixture(4, 4);
        // 8 by 12 makes two by three blocks; the pitch passed is one row of blocks.
        std::vector<std::uint8_t> blocks(GetSurfaceBytes(format, 8, 12));
        for (std::uint8_t& value : blocks) {
            value = static_cast<std::uint8_t>(byte(random));
        }
        TextureSurface surface(fixture, 8, 12, format);
        ASSERT_EQ(surface.Load(blocks.data(), format, GetRowPitch(format, 8)), D3D_OK);
        // Compared byte for byte, so any re-encoding of the random blocks would show.
        EXPECT_EQ(surface.Bytes(), blocks) << "format " << format;
    }
}

// A DXT1 texture keeps one bit of alpha: what is transparent in the picture
// (alpha below 128) stays transparent, the rest is opaque.
TEST(FormatsTest, TransparentPixelsLoadedIntoDXT1StayTransparent) {
    DeviceFixture fixture(4, 4);
    // Block one wholly transparent; block two a transparent ring around opaque red.
    std::vector<std::uint32_t> picture(8 * 4, 0x00000000);
    for (int y = 1; y < 3; ++y) {
        // Columns 5 and 6 on rows 1 and 2 fall in the second block: opaque red, and red with alpha
        // 0x80, which counts as opaque.
        picture[static_cast<std::size_t>(y) * 8 + 5] = 0xFFFF0000;
        picture[static_cast<std::size_t>(y) * 8 + 6] = 0x80FF0000;
    }
    // Alpha 0x7F is 127, just under the threshold, so this green texel in the first block must
    // come out transparent.
    picture[3] = 0x7F00FF00;
    TextureSurface surface(fixture, 8, 4, D3DFMT_DXT1);
    ASSERT_EQ(surface.Load(picture.data(), D3DFMT_A8R8G8B8, 8 * 4), D3D_OK);
    const std::vector<std::uint32_t> decoded = surface.Pixels();
    for (std::size_t i = 0; i < picture.size(); ++i) {
        // Transparent texels decode as 0 in every channel, the rest as opaque red.
        const std::uint32_t expected = picture[i] >> 24 < 128 ? 0x00000000 : 0xFFFF0000;
        EXPECT_EQ(decoded[i], expected) << "pixel " << i % 8 << ", " << i / 8;
    }
}

TEST(FormatsTest, LoadingConvertsBetweenFormatsAndRefusesScaling) {
    DeviceFixture fixture(4, 4);
    IDirect3DTexture8* texture = nullptr;
    fixture.Device().CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
    IDirect3DSurface8* surface = nullptr;
    texture->GetSurfaceLevel(0, &surface);
    // R5G6B5 pure red and A8L8 half-transparent grey.
    const std::uint8_t red565[] = {0x00, 0xF8, 0x00, 0x00};
    const RECT one{0, 0, 1, 1};
    const RECT second{1, 0, 2, 1};
    // Writes the red only into the first texel, a 1 by 1 rectangle.
    EXPECT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, &one, red565, D3DFMT_R5G6B5, 4, nullptr, &one,
                                        D3DX_DEFAULT, 0),
              D3D_OK);
    const std::uint8_t grey[] = {0x60, 0x80};
    // The A8L8 bytes are luminance 0x60, then alpha 0x80; they land in the second texel as
    // 0x80606060.
    EXPECT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, &second, grey, D3DFMT_A8L8, 2, nullptr, &one,
                                        D3DX_DEFAULT, 0),
              D3D_OK);
    const RECT wide{0, 0, 2, 1};
    // A 2 by 1 destination from a 1 by 1 source would need scaling, so the load is refused and
    // both texels stay as they were.
    EXPECT_EQ(D3DXLoadSurfaceFromMemory(surface, nullptr, &wide, grey, D3DFMT_A8L8, 2, nullptr, &one,
                                        D3DX_DEFAULT, 0),
              D3DERR_INVALIDCALL);
    D3DLOCKED_RECT locked;
    surface->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    const auto* texels = static_cast<const std::uint32_t*>(locked.pBits);
    EXPECT_EQ(texels[0], 0xFFFF0000u);
    EXPECT_EQ(texels[1], 0x80606060u);
    surface->UnlockRect();
    surface->Release();
    texture->Release();
}

}  // namespace
}  // namespace host::d3d8
