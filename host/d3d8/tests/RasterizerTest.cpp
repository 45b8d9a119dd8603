/*
 * Checks the D3D8 software rasterizer pixel by pixel in two ways: through a device fixture that
 * draws quads and triangles via the device interface, and directly through Rasterizer, whose Begin
 * binds a PixelProgram, a target and a clip rectangle before DrawTriangle or DrawTrianglePair
 * paints. The early tests check sampling, filtering, addressing, the fill rule, blending,
 * viewports and culling against values worked out by hand. The later ones compare the fast
 * painters with the general per-pixel pipeline. They do this either by evaluating
 * PixelProgram::Shade and Blend for each pixel, or by a second Rasterizer restricted with
 * UseGeneralPainterOnly. Each such case is repeated under every SIMD path reported as supported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/core/base/SimdPath.h"
#include "engine/core/base/testing/SimdPaths.h"
#include "host/d3d8/PixelPipeline.h"
#include "host/d3d8/Rasterizer.h"
#include "host/d3d8/testing/DeviceFixture.h"

namespace host::d3d8 {
namespace {

using testing::DeviceFixture;
using testing::SpriteVertex;

// Opaque black, used both as the clear colour and as the value expected wherever nothing was
// drawn.
constexpr std::uint32_t kBlack = 0xFF000000;

// Builds width * height opaque texels that all differ, their channels growing with the index; for
// the 16 texels used here (i + 1) * 0x0F0701 stays inside each byte (16 * 0x0F is 0xF0), so no
// channel carries into the next.
std::vector<std::uint32_t> NumberedTexels(int width, int height) {
    std::vector<std::uint32_t> texels;
    for (int i = 0; i < width * height; ++i) {
        texels.push_back(0xFF000000 | static_cast<std::uint32_t>(i + 1) * 0x0F0701);
    }
    return texels;
}

// A 4x4 texture drawn onto pixels 10 to 13 across and 20 to 23 down; the loops also cover a
// two-pixel ring around it that must keep the clear colour, so a quad shifted or grown by one
// pixel fails.
TEST(RasterizerTest, APointSampledTextureLandsOnePixelPerTexel) {
    DeviceFixture fixture(32, 32);
    fixture.Device().Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1, 0);
    const std::vector<std::uint32_t> texels = NumberedTexels(4, 4);
    fixture.UseTexture(fixture.MakeTexture(4, 4, texels), false);
    fixture.DrawQuad(10, 20, 14, 24, 0xFFFFFFFF);
    const std::vector<std::uint32_t> pixels = fixture.ReadBackBuffer();
    for (int y = 18; y < 26; ++y) {
        for (int x = 8; x < 16; ++x) {
            const bool inside = x >= 10 && x < 14 && y >= 20 && y < 24;
            // Pixel (x, y) inside the quad shows texel (x - 10, y - 20): pixel (12, 21), for
            // example, expects texels[1 * 4 + 2].
            const std::uint32_t expected = inside ? texels[(y - 20) * 4 + (x - 10)] : kBlack;
            // Forcing the alpha byte makes the comparison independent of what the back buffer
            // stores there.
            EXPECT_EQ(pixels[y * 32 + x] | 0xFF000000, expected) << "at " << x << ", " << y;
        }
    }
}

// At texture size every pixel centre falls on a texel centre, so bilinear weights give all the
// weight to one texel and the filtered picture must equal the point-sampled one; any half-pixel
// offset in the filter's coordinates would mix neighbouring texels.
TEST(RasterizerTest, LinearFilteringAtTexelCentresMatchesPointSampling) {
    const std::vector<std::uint32_t> texels = NumberedTexels(4, 4);
    std::vector<std::uint32_t> pictures[2];
    for (bool linear : {false, true}) {
        // A fresh fixture per mode, so the second picture starts from the same untouched target as
        // the first.
        DeviceFixture fixture(16, 16);
        fixture.UseTexture(fixture.MakeTexture(4, 4, texels), linear);
        fixture.DrawQuad(2, 3, 6, 7, 0xFFFFFFFF);
        pictures[linear ? 1 : 0] = fixture.ReadBackBuffer();
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

TEST(RasterizerTest, LinearFilteringHalfwayBetweenTexelsAverages) {
    DeviceFixture fixture(8, 8);
    // Two texels stretched over four pixels: the middle pixels lie a quarter texel from the centres.
    fixture.UseTexture(fixture.MakeTexture(2, 1, {0xFF000000, 0xFFFFFFFF}), true);
    // Pixel centres map to u = 0.125, 0.375, 0.625 and 0.875, which are texel positions -0.25,
    // 0.25, 0.75 and 1.25 once half a texel is taken off. The outer two clamp to a single texel.
    // The inner two weigh the white texel by 64 and 192 in 256ths, giving 255 * 64 / 256 = 63.75
    // and 191.25, which become 0x3F and 0xBF.
    fixture.DrawQuad(0, 0, 4, 1, 0xFFFFFFFF);
    const std::vector<std::uint32_t> pixels = fixture.ReadBackBuffer();
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x000000u);  // clamped: all of the first texel
    EXPECT_EQ(pixels[1] & 0xFF, 0x3Fu);          // weights in 256ths, rounded down
    EXPECT_EQ(pixels[2] & 0xFF, 0xBFu);
    EXPECT_EQ(pixels[3] & 0xFFFFFF, 0xFFFFFFu);
}

TEST(RasterizerTest, WrapRepeatsTheTextureAndClampStretchesItsEdge) {
    struct Case {
        DWORD address;
        std::uint32_t fifthPixel;
    };
    // Pixel 4 samples at u = (4 + 0.5) / 8 * 2 = 1.125. Wrapped, that is u = 0.125, inside the
    // first texel; clamped, it stays on the last texel. So each mode expects a different one of
    // the two texels.
    for (const Case& c : {Case{D3DTADDRESS_WRAP, 0xFF0000FFu}, Case{D3DTADDRESS_CLAMP, 0xFF00FF00u}}) {
        DeviceFixture fixture(16, 4);
        fixture.UseTexture(fixture.MakeTexture(2, 1, {0xFF0000FF, 0xFF00FF00}), false);
        fixture.Device().SetTextureStageState(0, D3DTSS_ADDRESSU, c.address);
        // u runs 0 to 2 over eight pixels: the texture twice when wrapped.
        fixture.DrawTriangles({{-0.5f, -0.5f, 0, 0xFFFFFFFF, 0, 0},
                               {7.5f, -0.5f, 0, 0xFFFFFFFF, 2, 0},
                               {-0.5f, 0.5f, 0, 0xFFFFFFFF, 0, 1},
                               {7.5f, -0.5f, 0, 0xFFFFFFFF, 2, 0},
                               {7.5f, 0.5f, 0, 0xFFFFFFFF, 2, 1},
                               {-0.5f, 0.5f, 0, 0xFFFFFFFF, 0, 1}});
        // Forcing the alpha byte again leaves only the colour to compare.
        EXPECT_EQ(fixture.Pixel(4, 0) | 0xFF000000, c.fifthPixel) << "address mode " << c.address;
    }
}

// Additive blending of 1 per triangle: a pixel that two triangles covered shows 2.
TEST(RasterizerTest, TrianglesThatShareEdgesCoverEachPixelOnce) {
    // Cleared to zero and blended ONE, ONE with vertex colour 0xFF010101, each coverage adds 1 to
    // every channel, so the blue byte counts how often a pixel was painted.
    DeviceFixture fixture(40, 40);
    fixture.Device().Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0);
    fixture.Device().SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    fixture.Device().SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    fixture.Device().SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // A grid of cells over (4, 4)-(36, 36) whose inner corners are moved at random,
    // each cell cut into two triangles, some on integer and half-pixel coordinates.
    std::mt19937 random(7);
    // The fixed seed makes the jittered mesh the same on every run; corners move at most 1.8
    // pixels either way on a grid spaced 8 apart.
    std::uniform_real_distribution<float> jitter(-1.8f, 1.8f);
    constexpr int kCells = 4;
    float xs[kCells + 1][kCells + 1];
    float ys[kCells + 1][kCells + 1];
    for (int j = 0; j <= kCells; ++j) {
        for (int i = 0; i <= kCells; ++i) {
            // Only inner corners are jittered, so the outer edge stays on the square. Corners with
            // (i + j) % 3 == 0, such as (0, 0), (1, 2) and (3, 3), are not jittered and are pulled
            // back half a pixel. The other outer corners sit on whole coordinates, where this
            // file's quads put pixel centres, so edges run through sample points and the tie rule
            // decides.
            const bool inner = i > 0 && i < kCells && j > 0 && j < kCells;
            const bool snapped = (i + j) % 3 == 0;
            xs[j][i] = 4 + 8.0f * i + (inner && !snapped ? jitter(random) : 0) - (snapped ? 0.5f : 0);
            ys[j][i] = 4 + 8.0f * j + (inner && !snapped ? jitter(random) : 0) - (snapped ? 0.5f : 0);
        }
    }
    std::vector<SpriteVertex> triangles;
    // Every vertex has the same colour, so each triangle adds exactly 1 wherever it covers.
    auto corner = [&](int i, int j) { return SpriteVertex{xs[j][i], ys[j][i], 0, 0xFF010101, 0, 0}; };
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            // Each cell is cut along its diagonal from (i, j) to (i + 1, j + 1). Both halves and
            // each neighbouring cell take shared corners from the same xs and ys entries, so
            // shared edges have identical end points.
            triangles.insert(triangles.end(), {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1)});
            triangles.insert(triangles.end(), {corner(i, j), corner(i + 1, j + 1), corner(i, j + 1)});
        }
    }
    // All 32 triangles go through one call.
    fixture.DrawTriangles(triangles);
    const std::vector<std::uint32_t> pixels = fixture.ReadBackBuffer();
    int covered = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t blue = pixels[i] & 0xFF;
        // A value above 1 means two triangles covered this pixel; blue alone suffices since every
        // channel received the same increments.
        EXPECT_LE(blue, 1u) << "pixel " << i % 40 << ", " << i / 40 << " drawn " << blue << " times";
        covered += static_cast<int>(blue);
    }
    // The outer edge stays on the square (4, 4)-(36, 36) except where it was moved by half a pixel.
    EXPECT_GT(covered, 30 * 30);
    EXPECT_LT(covered, 33 * 33);
}

TEST(RasterizerTest, AlphaBlendingWithAModulatedTextureMixesByTheShadedAlpha) {
    DeviceFixture fixture(8, 8);
    fixture.Device().Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1, 0);
    fixture.UseTexture(fixture.MakeTexture(1, 1, {0xFFFF0000}), false);
    fixture.UseAlphaBlending();
    // Texel red, colour half-transparent white: half red over blue.
    fixture.DrawQuad(0, 0, 4, 4, 0x80FFFFFF);
    // The red texel modulated by 0x80FFFFFF stays red with alpha 0x80; mixed over the cleared
    // blue, red becomes 0x80 and blue keeps the remaining 0x7F.
    EXPECT_EQ(fixture.Pixel(1, 1) & 0xFFFFFF, 0x80007Fu);
}

// A tinted sprite, drawn texel for texel or stretched, over odd span lengths, with each
// kind of blending and a texture factor after the tint (a modulation by white drops out,
// as does a factor on the alpha alone where nothing blends on a target without alpha),
// gives what the general pipeline gives pixel by pixel, on every path.
TEST(RasterizerTest, TintedSpritesPaintAsTheGeneralPipeline) {
    // For each case: pixels per sprite texel, whether blending is on, the blend factors, the
    // vertex colour and the texture factor that the second stage modulates in.
    struct Case {
        int scale;
        bool blend;
        DWORD source, destination;
        D3DCOLOR tint, factor;
    };
    // Cases cover scales 1, 2 and 3, blending off and four factor pairs, a white tint, and factors
    // whose alpha alone differs from white (0xF0FFFFFF, 0x80FFFFFF), with and without blending.
    const Case cases[] = {{1, false, D3DBLEND_ONE, D3DBLEND_ZERO, 0xB0C08040, 0xFFFFFFFF},
                          {1, true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xB0C08040, 0xFFFFFFFF},
                          {2, true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xB0C08040, 0xFFFFFFFF},
                          {1, true, D3DBLEND_ONE, D3DBLEND_ONE, 0xB0C08040, 0xFFFFFFFF},
                          {3, true, D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR, 0xB0C08040, 0xFFFFFFFF},
                          {1, true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFFFFFFFF, 0xFFFFFFFF},
                          {1, false, D3DBLEND_ONE, D3DBLEND_ZERO, 0xFFFFFFFF, 0xF0FFFFFF},
                          {1, false, D3DBLEND_ONE, D3DBLEND_ZERO, 0xB0C08040, 0x80FFFFFF},
                          {1, true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xC040FF80, 0xF0FFFFFF},
                          {2, true, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA, 0xC040FF80, 0xF0FFFFFF}};
    // 21 is 7 * 3, so the largest case fills the target exactly; sprite sides of 7, 8, 14, 16 and
    // 21 pixels give span lengths on both sides of common vector widths.
    constexpr int kSide = 21;
    std::mt19937 random(3);
    // Background and sprite texels are random 32-bit values, alpha included, from a fixed seed.
    std::vector<std::uint32_t> backgroundTexels(kSide * kSide);
    std::vector<std::uint32_t> spriteTexels(8 * 8);
    for (std::uint32_t& texel : backgroundTexels) {
        texel = random();
    }
    for (std::uint32_t& texel : spriteTexels) {
        texel = random();
    }
    Sampler sampler;
    PixelProgram expected;
    // The reference mirrors the device state: stage 0 modulates texture by diffuse in colour and
    // alpha, stage 1 modulates that result by the texture factor.
    expected.stageCount = 2;
    expected.stages[0] = {
        D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0,
        &sampler};
    expected.stages[1] = {
        D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TFACTOR, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TFACTOR, 0,
        nullptr};
    // The back buffer has no alpha: every pixel drawn gets 255 there.
    constexpr std::uint32_t kNoAlpha = 0xFF000000;
    // Sprites 7 texels across are walked in fixed point from floating point planes, 8 across
    // (a power of two) in whole numbers.
    for (const int texelsAcross : {7, 8}) {
        // forced holds the chosen path for the rest of this iteration, so every case below runs
        // once per supported path.
        for (kol::SimdPath path : kol::testing::SupportedSimdPaths()) {
            const kol::ScopedSimdPath forced(path);
            for (const Case& c : cases) {
                DeviceFixture fixture(kSide, kSide);
                // Drawn at texture size with filtering, the background equals its texels (as the
                // filtering test above checks), so backgroundTexels is the expected picture before
                // the sprite.
                fixture.UseTexture(fixture.MakeTexture(kSide, kSide, backgroundTexels), true);
                fixture.DrawQuad(0, 0, kSide, kSide, 0xFFFFFFFF);
                // The sprite is point sampled and drawn from the top-left corner at c.scale pixels
                // per texel.
                fixture.UseTexture(fixture.MakeTexture(texelsAcross, texelsAcross, spriteTexels), false);
                fixture.UseTextureFactor(c.factor);
                fixture.Device().SetRenderState(D3DRS_ALPHABLENDENABLE, c.blend ? 1 : 0);
                fixture.Device().SetRenderState(D3DRS_SRCBLEND, c.source);
                fixture.Device().SetRenderState(D3DRS_DESTBLEND, c.destination);
                // For example, 7 texels at scale 3 give a side of 21, the whole target.
                const int side = texelsAcross * c.scale;
                fixture.DrawQuad(0, 0, static_cast<float>(side), static_cast<float>(side), c.tint);
                // The reference takes this case's factor and blend factors; the blend operation is
                // always ADD.
                expected.textureFactor = c.factor;
                expected.blend = {c.blend, D3DBLENDOP_ADD, c.source, c.destination};
                const std::vector<std::uint32_t> pixels = fixture.ReadBackBuffer();
                for (int y = 0; y < kSide; ++y) {
                    for (int x = 0; x < kSide; ++x) {
                        // Outside the sprite a pixel keeps its background texel, with alpha forced
                        // to 255 because the target stores none.
                        std::uint32_t pixel = backgroundTexels[y * kSide + x] | kNoAlpha;
                        if (x < side && y < side) {
                            const std::uint32_t texels[kMaxStages] = {
                                spriteTexels[y / c.scale * texelsAcross + x / c.scale]};
                            // Shade runs both stages on the tint and texel, Blend mixes the result
                            // with the pixel beneath, and the alpha byte is then set to 255 for
                            // this alpha-less target.
                            pixel = expected.Blend(expected.Shade(c.tint, texels), pixel) | kNoAlpha;
                        }
                        // ASSERT stops at the first mismatching pixel, so one wrong path reports
                        // once instead of for every pixel and case.
                        ASSERT_EQ(pixels[y * kSide + x], pixel)
                            << kol::testing::SimdPathName(path) << " " << texelsAcross
                            << " texels across, scale " << c.scale << " blend " << c.source << ", "
                            << c.destination << std::hex << " tint " << c.tint << " factor " << c.factor
                            << std::dec << " at " << x << ", " << y;
                    }
                }
            }
        }
    }
}

// A target without alpha reads 255 there, and every way of painting writes it so; a
// target with alpha keeps the shaded alpha.
TEST(RasterizerTest, PixelsDrawnOnATargetWithoutAlphaGetAlpha255) {
    // Each case is one way of painting, measured at pixel (1, 1) on a target with and one without
    // alpha.
    struct Case {
        const char* name;
        DWORD colorOp;        // of stage 0, texture and diffuse; none: no texture
        D3DCOLOR corner;      // the colour of one corner, the others 0x80FFFFFF
        std::uint32_t alpha;  // the shaded alpha
    };
    // Flat shading keeps the diffuse alpha 0x80. Modulating the texel alpha 0xC0 by 0x80 gives 192
    // * 128 / 255, about 96 = 0x60. The ADD case expects the same 0x60 since only its colour
    // operation changes. The gouraud case alters one corner's colour but not its alpha.
    const Case cases[] = {{"flat", D3DTOP_DISABLE, 0x80FFFFFF, 0x80},
                          {"modulate chain", D3DTOP_MODULATE, 0x80FFFFFF, 0x60},
                          {"channel tables", D3DTOP_ADD, 0x80FFFFFF, 0x60},
                          {"gouraud", D3DTOP_MODULATE, 0x80102030, 0x60}};
    for (kol::SimdPath path : kol::testing::SupportedSimdPaths()) {
        const kol::ScopedSimdPath forced(path);
        for (const Case& c : cases) {
            for (const bool withAlpha : {false, true}) {
                // By default the fixture draws to its back buffer, which has no alpha; withAlpha
                // switches to an A8R8G8B8 render-target texture.
                DeviceFixture fixture(8, 8);
                IDirect3DTexture8* target = nullptr;
                IDirect3DSurface8* surface = nullptr;
                if (withAlpha) {
                    fixture.Device().CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                                   D3DPOOL_DEFAULT, &target);
                    // Its level 0 surface becomes the render target, with no depth surface.
                    target->GetSurfaceLevel(0, &surface);
                    fixture.Device().SetRenderTarget(surface, nullptr);
                }
                if (c.colorOp != D3DTOP_DISABLE) {
                    // A 2x2 texture of a single value, so any sample yields 0xC0304050 wherever
                    // the texture coordinates land.
                    fixture.UseTexture(fixture.MakeTexture(2, 2, std::vector<std::uint32_t>(4, 0xC0304050)),
                                       false);
                    fixture.Device().SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
                }
                // A right triangle whose hypotenuse runs where x + y = 7, so pixel (1, 1), at x +
                // y = 2, lies well inside.
                fixture.DrawTriangles({{-0.5f, -0.5f, 0, c.corner, 0, 0},
                                       {7.5f, -0.5f, 0, 0x80FFFFFF, 1, 0},
                                       {-0.5f, 7.5f, 0, 0x80FFFFFF, 0, 1}});
                std::uint32_t pixel = 0;
                if (withAlpha) {
                    D3DLOCKED_RECT locked;
                    surface->LockRect(&locked, nullptr, D3DLOCK_READONLY);
                    // Pixel (1, 1) of the alpha target: one Pitch of bytes down, then 4 bytes, one
                    // A8R8G8B8 pixel, across.
                    std::memcpy(&pixel, static_cast<std::uint8_t*>(locked.pBits) + locked.Pitch + 4, 4);
                    surface->UnlockRect();
                    // The back buffer is made the target again before the texture and its surface
                    // are released, so the device is not left drawing to them.
                    fixture.UseBackBuffer();
                    surface->Release();
                    target->Release();
                } else {
                    pixel = fixture.Pixel(1, 1);
                }
                // Without alpha the top byte must be 255 whatever the shading; with alpha it must
                // be the shaded alpha.
                EXPECT_EQ(pixel >> 24, withAlpha ? c.alpha : 0xFF)
                    << kol::testing::SimdPathName(path) << " " << c.name << (withAlpha ? " with" : " without")
                    << " alpha";
            }
        }
    }
}

// Two triangles drawn as a pair paint what they paint one after the other: the halves of
// quads at their texture's size (painted a row at a time), stretched and skewed quads,
// a quad of two colours, triangles that overlap and triangles anywhere, textured and
// flat, with and without blending, on every path.
TEST(RasterizerTest, ATrianglePairPaintsAsItsTrianglesOneAfterTheOther) {
    // A 48x40 target with a random background, so a pixel painted twice or blended over the wrong
    // value shows.
    constexpr int kWidth = 48;
    constexpr int kHeight = 40;
    std::mt19937 random(29);
    // Each call draws count values from the shared generator, so the order of the calls fixes
    // which values each array receives.
    auto texels = [&](int count) {
        std::vector<std::uint32_t> values(static_cast<std::size_t>(count));
        for (std::uint32_t& value : values) {
            value = random();
        }
        return values;
    };
    const std::vector<std::uint32_t> square = texels(16 * 16);
    const std::vector<std::uint32_t> oblong = texels(12 * 10);
    // Positional fields as used elsewhere in this file: texels, width, height, filtered, then
    // clamping in u and v; the 16x16 square is filtered, the 12x10 oblong point sampled, and both
    // are clamped.
    const Sampler samplers[] = {{square.data(), 16, 16, true, true, true},
                                {oblong.data(), 12, 10, false, true, true}};

    struct Program {
        const char* name;
        DWORD colorOp;  // of stage 0 on texture and diffuse; DISABLE: the diffuse colour alone
        BlendSetup blend;
    };
    // An empty BlendSetup leaves blending off; the last two programs blend alpha over the target
    // and add to it.
    const Program programs[] = {
        {"flat", D3DTOP_DISABLE, {}},
        {"modulated", D3DTOP_MODULATE, {}},
        {"modulated, blended",
         D3DTOP_MODULATE,
         {true, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}},
        {"added, added", D3DTOP_ADD, {true, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE}},
    };
    // Only position, diffuse colour and the first texture coordinate are set; every other
    // ScreenVertex field keeps its default.
    auto vertex = [](float x, float y, D3DCOLOR color, float u, float v) {
        ScreenVertex made;
        made.x = x;
        made.y = y;
        made.diffuse = color;
        made.coordinates[0] = {u, v};
        return made;
    };
    // Quads from (left, top), side by side, texture coordinates 0 to 1 over width x height.
    auto quad = [&](float left, float top, float width, float height, D3DCOLOR color, float skew) {
        // Pulled back half a pixel, so a quad from (3, 5) with sides of 16 covers pixels 3 to 18
        // across and 5 to 20 down.
        const float x0 = left - 0.5f;
        const float y0 = top - 0.5f;
        // Two triangles sharing the diagonal from top right to bottom left; skew lowers the right
        // side, making a parallelogram whose halves have different edge slopes.
        return std::vector<ScreenVertex>{vertex(x0, y0, color, 0, 0),
                                         vertex(x0 + width, y0 + skew, color, 1, 0),
                                         vertex(x0, y0 + height, color, 0, 1),
                                         vertex(x0 + width, y0 + skew, color, 1, 0),
                                         vertex(x0 + width, y0 + height + skew, color, 1, 1),
                                         vertex(x0, y0 + height, color, 0, 1)};
    };
    struct Shape {
        const char* name;
        std::vector<ScreenVertex> corners;  // six: the first triangle, then the second
    };
    // The first two match their textures' own sizes; the stretched one has fractional sides, so
    // texel steps are not whole pixels.
    std::vector<Shape> shapes = {
        {"square quad at size", quad(3, 5, 16, 16, 0xC0FF8040, 0)},
        {"oblong quad at size", quad(20, 2, 12, 10, 0x80FFFFFF, 0)},
        {"stretched quad", quad(1, 1, 37.5f, 23.25f, 0xFFFFFFFF, 0)},
        {"skewed quad", quad(4, 6, 30, 20, 0xA0408020, 7.3f)},
    };
    // The second triangle's three vertices take another colour, so the two halves of the quad lie
    // on different colour planes.
    std::vector<ScreenVertex> twoColours = quad(5, 5, 16, 16, 0xFF00FF00, 0);
    for (int i = 3; i < 6; ++i) {
        twoColours[i].diffuse = 0x8000FFFF;
    }
    shapes.push_back({"two colours", twoColours});
    // Triangles of one texture mapping, so that their planes are the same: the same
    // triangle twice, and two that overlap.
    auto mapped = [&](float x, float y) { return vertex(x - 0.5f, y - 0.5f, 0xB0FFC080, x / 16, y / 16); };
    shapes.push_back(
        {"one triangle twice",
         {mapped(2, 3), mapped(30, 5), mapped(9, 33), mapped(2, 3), mapped(30, 5), mapped(9, 33)}});
    shapes.push_back(
        {"overlapping triangles of one mapping",
         {mapped(2, 3), mapped(30, 5), mapped(9, 33), mapped(12, 1), mapped(40, 20), mapped(6, 36)}});
    // Corners from -4 to 50 reach past the 48x40 target on every side, so clipping comes into
    // play, and u and v from -0.1 to 1.25 reach beyond the texture.
    std::uniform_real_distribution<float> anywhere(-4, 50);
    for (int i = 0; i < 6; ++i) {
        std::vector<ScreenVertex> corners;
        for (int corner = 0; corner < 6; ++corner) {
            corners.push_back(vertex(anywhere(random), anywhere(random), 0x90C0E0FF, anywhere(random) / 40,
                                     anywhere(random) / 40));
        }
        shapes.push_back({"triangles anywhere", corners});
    }
    std::vector<std::uint32_t> background(kWidth * kHeight);
    for (std::uint32_t& pixel : background) {
        pixel = random();
    }
    for (kol::SimdPath path : kol::testing::SupportedSimdPaths()) {
        const kol::ScopedSimdPath forced(path);
        for (const Sampler& sampler : samplers) {
            for (const Program& p : programs) {
                PixelProgram program;
                program.stageCount = 1;
                program.blend = p.blend;
                // DISABLE is given to the program as SELECTARG2 with no sampler: the diffuse
                // colour alone, untextured.
                program.stages[0] = {p.colorOp == D3DTOP_DISABLE ? D3DTOP_SELECTARG2 : p.colorOp,
                                     D3DTA_TEXTURE,
                                     D3DTA_DIFFUSE,
                                     D3DTOP_MODULATE,
                                     D3DTA_TEXTURE,
                                     D3DTA_DIFFUSE,
                                     0,
                                     p.colorOp == D3DTOP_DISABLE ? nullptr : &sampler};
                for (const Shape& shape : shapes) {
                    // Both copies start from the same background, so only the painting differs.
                    std::vector<std::uint32_t> pair = background;
                    std::vector<std::uint32_t> oneByOne = background;
                    Rasterizer rasterizer;
                    const auto& v = shape.corners;
                    // The target is pixels, width, height, a row stride of kWidth pixels and no
                    // alpha; the clip is the whole target.
                    rasterizer.Begin(program, {pair.data(), kWidth, kHeight, kWidth, false}, 0, 0, kWidth,
                                     kHeight);
                    // Each triangle is passed as three pointers into the shape's six corners.
                    rasterizer.DrawTrianglePair({&v[0], &v[1], &v[2]}, {&v[3], &v[4], &v[5]});
                    // Begin binds the second copy; the same triangles are then drawn one at a
                    // time, and ASSERT_EQ compares the two whole pictures.
                    rasterizer.Begin(program, {oneByOne.data(), kWidth, kHeight, kWidth, false}, 0, 0, kWidth,
                                     kHeight);
                    rasterizer.DrawTriangle(v[0], v[1], v[2]);
                    rasterizer.DrawTriangle(v[3], v[4], v[5]);
                    ASSERT_EQ(pair, oneByOne) << kol::testing::SimdPathName(path) << " " << p.name << " on "
                                              << sampler.width << "x" << sampler.height << ": " << shape.name;
                }
            }
        }
    }
}

// The texture walk of a triangle of one colour (which may run in whole numbers) samples
// what the general painter samples, which starts each span from the planes in floating
// point: textures whose sides are powers of two or not, at and beside whole steps, point
// sampled and filtered.
TEST(RasterizerTest, ASingleTextureWalksAsTheGeneralPainter) {
    constexpr int kSide = 40;
    std::mt19937 random(31);
    std::vector<std::uint32_t> texels(16 * 16);
    for (std::uint32_t& texel : texels) {
        texel = random();
    }
    // Texels advanced per pixel: whole steps, halves, thirds and quarters, 7/16, and 1 + 1/65536,
    // which differs from 1 only in the sixteenth fractional bit.
    const float scales[] = {1, 2, 0.5f, 3, 1.0f / 3, 0.25f, 1.0f + 1.0f / 65536, 7.0f / 16};
    std::uniform_real_distribution<float> offset(-2, 2);
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{16, 16}, Size{12, 10}}) {
        const int width = size.width;
        const int height = size.height;
        for (const bool linear : {false, true}) {
            // Neither clamp flag is set, so coordinates below 0 or above 1 wrap.
            const Sampler sampler{texels.data(), width, height, linear, false, false};
            PixelProgram program;
            program.stageCount = 1;
            program.stages[0] = {D3DTOP_SELECTARG1,
                                 D3DTA_TEXTURE,
                                 D3DTA_DIFFUSE,
                                 D3DTOP_SELECTARG1,
                                 D3DTA_TEXTURE,
                                 D3DTA_DIFFUSE,
                                 0,
                                 &sampler};
            for (const float scale : scales) {
                // u0 is rounded to a quarter while v0 stays arbitrary, giving walks that start
                // both on and between fractional steps.
                const float u0 = std::round(offset(random) * 4) / 4;
                const float v0 = offset(random);
                auto corner = [&](float x, float y, D3DCOLOR color) {
                    ScreenVertex made;
                    made.x = x - 0.5f;
                    made.y = y - 0.5f;
                    made.diffuse = color;
                    // The coordinate grows by scale / width per pixel, scale texels per pixel: at
                    // 0.5 the walk moves half a texel each pixel.
                    made.coordinates[0] = {u0 + x * scale / width, v0 + y * scale / height};
                    return made;
                };
                std::vector<std::uint32_t> walked(kSide * kSide);
                std::vector<std::uint32_t> general(kSide * kSide);
                Rasterizer rasterizer;
                // Target with alpha and a row stride of kSide pixels.
                rasterizer.Begin(program, {walked.data(), kSide, kSide, kSide, true}, 0, 0, kSide, kSide);
                // All three corners white: a triangle of one colour, which may take the
                // whole-number walk.
                rasterizer.DrawTriangle(corner(1, 2, 0xFFFFFFFF), corner(38, 5, 0xFFFFFFFF),
                                        corner(4, 39, 0xFFFFFFFF));
                rasterizer.Begin(program, {general.data(), kSide, kSide, kSide, true}, 0, 0, kSide, kSide);
                // One black corner makes the colour vary, so the same triangle goes through the
                // general painter. SELECTARG1 on the texture keeps the colour out of the output,
                // so the two pictures must match exactly.
                rasterizer.DrawTriangle(corner(1, 2, 0xFF000000), corner(38, 5, 0xFFFFFFFF),
                                        corner(4, 39, 0xFFFFFFFF));
                ASSERT_EQ(walked, general)
                    << width << " texels across, scale " << scale << (linear ? ", filtered" : "");
            }
        }
    }
}

// Quads drawn at other sizes than their texture's, minified and magnified, moved by parts
// of a pixel, on textures of one texel, of sides not powers of two and of powers of two,
// clamped and wrapped, filtered and point sampled, with every kind of shading and
// blending, on targets with and without alpha, clipped by the target or by a smaller
// clip rectangle, as a pair and as two triangles: every pixel is what the general
// per-pixel pipeline paints, on every path.
TEST(RasterizerTest, ScaledQuadsPaintAsTheGeneralPipeline) {
    // A 64x40 target, wide enough for the 64-texel texture at scales above 1 to run off its edge.
    constexpr int kWidth = 64;
    constexpr int kHeight = 40;
    std::mt19937 random(37);
    auto randomTexels = [&](int count) {
        std::vector<std::uint32_t> values(static_cast<std::size_t>(count));
        for (std::uint32_t& value : values) {
            value = random();
        }
        return values;
    };
    struct Texture {
        int width, height;
        std::vector<std::uint32_t> texels;
    };
    // Wide textures walk far enough for the second half of a quad's row to restart its walk
    // more than a weight's step from where the first half's reaches.
    const Texture textures[] = {{1, 1, randomTexels(1)},       {3, 5, randomTexels(3 * 5)},
                                {16, 8, randomTexels(16 * 8)}, {13, 16, randomTexels(13 * 16)},
                                {64, 4, randomTexels(64 * 4)}, {61, 5, randomTexels(61 * 5)}};
    struct Placement {
        float scaleX, scaleY;  // pixels per texel
        float left, top;       // of the quad, in pixels of the target
        float u0, v0, u1, v1;  // texture coordinates at the corners
    };
    const Placement placements[] = {
        {0.5f, 0.5f, 2, 3, 0, 0, 1, 1},
        {0.75f, 0.75f, 2.3f, 1.6f, 0, 0, 1, 1},
        {0.94f, 0.94f, 4.06f, 2.82f, 0, 0, 1, 1},
        {1, 1, 3.25f, 2.5f, 0, 0, 1, 1},
        {1, 1, 3, 2.125f, 0, 0, 1, 1},
        {1.06f, 1.06f, 1.7f, 0.4f, 0, 0, 1, 1},
        {1.5f, 1.5f, -3.3f, -2.2f, 0, 0, 1, 1},
        {2.3f, 2.3f, 5.1f, 1.9f, 0, 0, 1, 1},
        {0.94f, 1.5f, 2.9f, 3.1f, 0, 0, 1, 1},
        {1.25f, 0.8f, 1.1f, 0.7f, -0.35f, -0.2f, 1.45f, 1.3f},
        {0.94f, 0.94f, 3.6f, 2.2f, 1.7f, 0.3f, -0.6f, 1.1f},
        // Placed as a window of another size places them: corners at whole pixels scaled.
        {0.94f, 0.94f, 3 * 0.94f, 2 * 0.94f, 0, 0, 1, 1},
        {0.75f, 0.75f, 5 * 0.75f, 3 * 0.75f, 0, 0, 1, 1},
        {1.25f, 1.25f, 1.25f, 1.25f, 0, 0, 1, 1},
    };
    // For each shading: stage 0's operations and arguments, whether a second stage modulates by
    // the texture factor, and the vertex colour.
    struct Shading {
        const char* name;
        DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        bool textureFactor;  // a second stage that modulates by it
        D3DCOLOR diffuse;
    };
    const Shading shadings[] = {
        {"copy", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
         D3DTA_DIFFUSE, false, 0xFFFFFFFF},
        {"modulated", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE,
         D3DTA_DIFFUSE, false, 0xC0FF8040},
        {"modulated, texture factor", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE,
         D3DTA_TEXTURE, D3DTA_DIFFUSE, true, 0xE060C0FF},
        {"diffuse colour, texture alpha", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE,
         D3DTA_TEXTURE, D3DTA_DIFFUSE, false, 0xA0306090},
        {"added", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE,
         false, 0x80402010},
    };
    struct Blend {
        const char* name;
        BlendSetup setup;
    };
    // "written" leaves blending off with an empty BlendSetup.
    const Blend blends[] = {{"written", {}},
                            {"alpha over", {true, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}},
                            {"added", {true, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE}},
                            {"multiplied", {true, D3DBLENDOP_ADD, D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR}}};
    struct Clip {
        int left, top, right, bottom;
    };
    // The whole target, then a smaller rectangle inside it that cuts through most placements.
    const Clip clips[] = {{0, 0, kWidth, kHeight}, {5, 3, 41, 29}};
    const std::vector<std::uint32_t> background = randomTexels(kWidth * kHeight);

    auto vertex = [](float x, float y, D3DCOLOR color, float u, float v) {
        ScreenVertex made;
        made.x = x;
        made.y = y;
        made.diffuse = color;
        made.coordinates[0] = {u, v};
        return made;
    };
    // Paints the quad as the device does, by the fast painters or by the general one alone.
    auto paint = [&](const PixelProgram& program, const Placement& at, const Texture& texture, bool hasAlpha,
                     const Clip& clip, bool asPair, D3DCOLOR diffuse, bool generalOnly) {
        // The quad's extent comes from texture size, pixels per texel and the span of coordinates:
        // a 16-wide texture at 0.5 from left 2 with u from 0 to 1 ends at 2 + 16 * 0.5 = 10. fabs
        // keeps it positive when u1 < u0 mirrors the texture.
        const float right = at.left + texture.width * at.scaleX * std::fabs(at.u1 - at.u0);
        const float bottom = at.top + texture.height * at.scaleY * std::fabs(at.v1 - at.v0);
        // Corners top-left, top-right, bottom-left, bottom-right, each pulled back half a pixel;
        // triangles (0, 1, 2) and (1, 3, 2) share the diagonal from top right to bottom left.
        const ScreenVertex corners[] = {vertex(at.left - 0.5f, at.top - 0.5f, diffuse, at.u0, at.v0),
                                        vertex(right - 0.5f, at.top - 0.5f, diffuse, at.u1, at.v0),
                                        vertex(at.left - 0.5f, bottom - 0.5f, diffuse, at.u0, at.v1),
                                        vertex(right - 0.5f, bottom - 0.5f, diffuse, at.u1, at.v1)};
        std::vector<std::uint32_t> pixels = background;
        Rasterizer rasterizer;
        // true restricts this rasterizer to the general painter, the reference; false lets it
        // choose its fast painters.
        rasterizer.UseGeneralPainterOnly(generalOnly);
        rasterizer.Begin(program, {pixels.data(), kWidth, kHeight, kWidth, hasAlpha}, clip.left, clip.top,
                         clip.right, clip.bottom);
        if (asPair) {
            rasterizer.DrawTrianglePair({&corners[0], &corners[1], &corners[2]},
                                        {&corners[1], &corners[3], &corners[2]});
        } else {
            rasterizer.DrawTriangle(corners[0], corners[1], corners[2]);
            rasterizer.DrawTriangle(corners[1], corners[3], corners[2]);
        }
        return pixels;
    };

    // drawn counts paintings across all loops; below it rotates target, clip and drawing mode
    // without multiplying the number of cases.
    int drawn = 0;
    for (kol::SimdPath path : kol::testing::SupportedSimdPaths()) {
        const kol::ScopedSimdPath forced(path);
        for (const Texture& texture : textures) {
            for (const bool linear : {true, false}) {
                for (const bool clamp : {true, false}) {
                    const Sampler sampler{
                        texture.texels.data(), texture.width, texture.height, linear, clamp, clamp};
                    for (const Shading& shading : shadings) {
                        PixelProgram program;
                        program.stageCount = shading.textureFactor ? 2 : 1;
                        // Set on every program; only the second stage's TFACTOR arguments refer to
                        // it.
                        program.textureFactor = 0xB0FFE0FF;
                        program.stages[0] = {shading.colorOp,
                                             shading.colorArg1,
                                             shading.colorArg2,
                                             shading.alphaOp,
                                             shading.alphaArg1,
                                             shading.alphaArg2,
                                             0,
                                             &sampler};
                        program.stages[1] = {D3DTOP_MODULATE,
                                             D3DTA_CURRENT,
                                             D3DTA_TFACTOR,
                                             D3DTOP_MODULATE,
                                             D3DTA_CURRENT,
                                             D3DTA_TFACTOR,
                                             0,
                                             nullptr};
                        for (const Blend& blend : blends) {
                            program.blend = blend.setup;
                            for (const Placement& at : placements) {
                                // Every target, clip and way of drawing in turn across the cases.
                                const bool hasAlpha = drawn % 2 == 0;
                                const Clip& clip = clips[drawn / 2 % 2];
                                const bool asPair = drawn / 4 % 3 != 0;
                                ++drawn;
                                const std::vector<std::uint32_t> fast = paint(
                                    program, at, texture, hasAlpha, clip, asPair, shading.diffuse, false);
                                const std::vector<std::uint32_t> general = paint(
                                    program, at, texture, hasAlpha, clip, asPair, shading.diffuse, true);
                                for (int i = 0; i < kWidth * kHeight; ++i) {
                                    const int x = i % kWidth;
                                    const int y = i / kWidth;
                                    const bool clipped =
                                        x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom;
                                    // Pixels outside the clip must keep the background, whatever
                                    // either painter did inside it.
                                    ASSERT_TRUE(!clipped || fast[i] == background[i])
                                        << "painted outside the clip rectangle at " << x << ", " << y;
                                    // Inside the clip the fast and general pictures must agree
                                    // exactly.
                                    ASSERT_EQ(fast[i], general[i])
                                        << kol::testing::SimdPathName(path) << " " << texture.width << "x"
                                        << texture.height << (linear ? " filtered" : " point sampled")
                                        << (clamp ? " clamped" : " wrapped") << ", " << shading.name << ", "
                                        << blend.name << ", scale " << at.scaleX << " x " << at.scaleY
                                        << " at " << at.left << ", " << at.top
                                        << (hasAlpha ? "" : " without alpha") << ", clip " << clip.left
                                        << ", " << clip.top << " to " << clip.right << ", " << clip.bottom
                                        << (asPair ? ", as a pair" : ", one by one") << ": pixel " << x
                                        << ", " << y;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

// The halves of a quad's rows meet at its diagonal, where the second half's walk starts
// from its own triangle's planes: a few units of a texel from where the first half's walk
// reaches, enough on these quads to move some pixels' weights. Painted as one span, each
// half samples from its own walk, as the general pipeline does.
TEST(RasterizerTest, QuadRowsSampleEachHalfFromItsOwnWalk) {
    // A quad whose corners lie at whole texels times the scale, as a window of another size places
    // them.
    struct Quad {
        int texelsAcross;
        float scale;
        int left;  // in texels, as the corners of a window of another size
    };
    // Wide textures at scales below 1, where the comment above says the second half's walk
    // restarts far enough from the first's to move some weights.
    const Quad quads[] = {{50, 0.94f, 6}, {50, 0.75f, 5}, {61, 0.6f, 6}, {61, 0.8f, 7}};
    constexpr int kWidth = 128;
    constexpr int kHeight = 16;
    std::mt19937 random(43);
    // Storage for the widest texture, 61 x 8; the 50-wide sampler reads a prefix of it.
    std::vector<std::uint32_t> texels(61 * 8);
    for (std::uint32_t& texel : texels) {
        texel = random();
    }
    // A uniform opaque background; any difference comes from the quad.
    const std::vector<std::uint32_t> background(kWidth * kHeight, 0xFF204060);
    for (kol::SimdPath path : kol::testing::SupportedSimdPaths()) {
        const kol::ScopedSimdPath forced(path);
        for (const Quad& quad : quads) {
            // Filtered and clamped in u and v.
            const Sampler sampler{texels.data(), quad.texelsAcross, 8, true, true, true};
            for (const bool blend : {false, true}) {
                PixelProgram program;
                program.stageCount = 1;
                program.stages[0] = {D3DTOP_MODULATE,
                                     D3DTA_TEXTURE,
                                     D3DTA_DIFFUSE,
                                     D3DTOP_MODULATE,
                                     D3DTA_TEXTURE,
                                     D3DTA_DIFFUSE,
                                     0,
                                     &sampler};
                program.blend = {blend, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
                auto corner = [&](int x, int y, float u, float v) {
                    ScreenVertex made;
                    // Texel column x lands at pixel x * scale, half a pixel back: left 6 at scale
                    // 0.94 gives 5.64 - 0.5 = 5.14.
                    made.x = static_cast<float>(x) * quad.scale - 0.5f;
                    made.y = static_cast<float>(y) * quad.scale - 0.5f;
                    made.diffuse = 0xC0FFE080;
                    made.coordinates[0] = {u, v};
                    return made;
                };
                // The right edge in texels: 6 + 50 = 56 becomes pixel 56 * 0.94 = 52.64 before the
                // half-pixel shift.
                const int right = quad.left + quad.texelsAcross;
                const ScreenVertex corners[] = {corner(quad.left, 0, 0, 0), corner(right, 0, 1, 0),
                                                corner(quad.left, 8, 0, 1), corner(right, 8, 1, 1)};
                // Index 0 holds the fast painters' picture, index 1 the general one's, selected by
                // generalOnly.
                std::vector<std::uint32_t> pictures[2] = {background, background};
                for (const bool generalOnly : {false, true}) {
                    Rasterizer rasterizer;
                    rasterizer.UseGeneralPainterOnly(generalOnly);
                    rasterizer.Begin(program, {pictures[generalOnly].data(), kWidth, kHeight, kWidth, false},
                                     0, 0, kWidth, kHeight);
                    // The same triangles as the paint lambda above, sharing the diagonal from top
                    // right to bottom left.
                    rasterizer.DrawTrianglePair({&corners[0], &corners[1], &corners[2]},
                                                {&corners[1], &corners[3], &corners[2]});
                }
                for (int i = 0; i < kWidth * kHeight; ++i) {
                    ASSERT_EQ(pictures[0][i], pictures[1][i])
                        << kol::testing::SimdPathName(path) << " " << quad.texelsAcross << " texels at scale "
                        << quad.scale << (blend ? ", blended" : "") << ": pixel " << i % kWidth << ", "
                        << i / kWidth;
                }
            }
        }
    }
}

// The left corners are black and the right ones red, so red depends only on x, running from 0 at x
// = -0.5 to 255 at x = 15.5.
TEST(RasterizerTest, GouraudColoursAreInterpolatedBetweenTheCorners) {
    DeviceFixture fixture(16, 4);
    fixture.DrawTriangles({{-0.5f, -0.5f, 0, 0xFF000000, 0, 0},
                           {15.5f, -0.5f, 0, 0xFFFF0000, 0, 0},
                           {-0.5f, 3.5f, 0, 0xFF000000, 0, 0},
                           {15.5f, -0.5f, 0, 0xFFFF0000, 0, 0},
                           {15.5f, 3.5f, 0, 0xFFFF0000, 0, 0},
                           {-0.5f, 3.5f, 0, 0xFF000000, 0, 0}});
    std::uint32_t previous = 0;
    // Red must rise strictly across all 16 pixels; previous starts at 0, so pixel 0 must already
    // be above 0.
    for (int x = 0; x < 16; ++x) {
        const std::uint32_t red = fixture.Pixel(x, 1) >> 16 & 255;
        EXPECT_GT(red, previous) << "at " << x;
        previous = red;
    }
    EXPECT_EQ(fixture.Pixel(0, 1) >> 16 & 255, 8u);  // half a pixel into 255 over 16
}

TEST(RasterizerTest, TheViewportClipsDrawingAndTheCullModeDropsOneWinding) {
    DeviceFixture fixture(16, 16);
    fixture.Device().Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1, 0);
    // Viewport 8 pixels wide and 16 high, depths 0 to 1.
    const D3DVIEWPORT8 viewport{0, 0, 8, 16, 0, 1};
    D3DMATRIX projection;
    fixture.Device().GetTransform(D3DTS_PROJECTION, &projection);
    fixture.Device().SetViewport(&viewport);
    // The projection still spans 16 pixels, now squeezed into the viewport's 8.
    fixture.DrawQuad(0, 0, 16, 16, 0xFFFFFFFF);
    // The quad spans 16 pixels in projected space, which the viewport maps to x from 0 to 8, so
    // column 7 is white and column 8 stays black.
    EXPECT_EQ(fixture.Pixel(7, 3), 0xFFFFFFFFu);
    EXPECT_EQ(fixture.Pixel(8, 3), kBlack);

    // The full viewport is restored and the target cleared before culling is checked.
    const D3DVIEWPORT8 whole{0, 0, 16, 16, 0, 1};
    fixture.Device().SetViewport(&whole);
    fixture.Device().Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1, 0);
    fixture.Device().SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    // Clockwise on the screen, then counter-clockwise.
    fixture.DrawTriangles(
        {{0, 0, 0, 0xFFFFFFFF, 0, 0}, {8, 0, 0, 0xFFFFFFFF, 0, 0}, {0, 8, 0, 0xFFFFFFFF, 0, 0}});
    fixture.DrawTriangles(
        {{16, 16, 0, 0xFFFFFFFF, 0, 0}, {16, 8, 0, 0xFFFFFFFF, 0, 0}, {8, 16, 0, 0xFFFFFFFF, 0, 0}});
    // (1, 1) lies inside the first triangle and (14, 14) inside the second.
    EXPECT_EQ(fixture.Pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(fixture.Pixel(14, 14), kBlack);
}

}  // namespace
}  // namespace host::d3d8
