// Draws fixed scenes through the software device and compares them byte for byte
// with reference pictures in tests/data. After a change to the drawing on purpose,
// rewrite them, look at them, and commit them with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/host/d3d8/host_d3d8_tests --gtest_filter='PictureTest.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/base/testing/ReferencePicture.h"
#include "host/d3d8/testing/DeviceFixture.h"

namespace host::d3d8 {
namespace {

using testing::DeviceFixture;
using testing::SpriteVertex;

constexpr int kWidth = 96;
constexpr int kHeight = 64;

// The 0xAARRGGBB pixels of the back buffer (which has no alpha) as a picture of red, green and blue.
kol::testing::Picture ToPicture(const std::vector<std::uint32_t>& pixels) {
    kol::testing::Picture picture{kWidth, kHeight, 3, {}};
    for (std::uint32_t pixel : pixels) {
        picture.pixels.insert(picture.pixels.end(),
                              {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                               static_cast<std::uint8_t>(pixel)});
    }
    return picture;
}

void ExpectStoredPicture(const std::string& name, const std::vector<std::uint32_t>& pixels) {
    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/" + name, ToPicture(pixels));
}

std::vector<std::uint32_t> Checkers(int side, std::uint32_t a, std::uint32_t b) {
    std::vector<std::uint32_t> texels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            texels.push_back((x + y) % 2 == 0 ? a : b);
        }
    }
    return texels;
}

// A soft disc: opaque in the middle, fading to transparent at the rim.
std::vector<std::uint32_t> Disc(int side, std::uint32_t color) {
    std::vector<std::uint32_t> texels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double distance = std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0) / (side / 2.0);
            const auto alpha = static_cast<std::uint32_t>(255 * std::clamp(1.5 - 1.5 * distance, 0.0, 1.0));
            texels.push_back(alpha << 24 | (color & 0xFFFFFF));
        }
    }
    return texels;
}

// A gradient background, a point-sampled and a stretched linear checkerboard, tinted
// soft discs blended over them, a sprite turned through the view transform, and a
// two-texture cross-fade through the texture factor's alpha.
TEST(PictureTest, ASceneOfTheEnginesDrawingStates) {
    DeviceFixture fixture(kWidth, kHeight);
    IDirect3DDevice8& device = fixture.Device();
    device.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF202020, 1, 0);
    fixture.DrawTriangles({{0, 0, 0, 0xFF203060, 0, 0},
                           {96, 0, 0, 0xFF602030, 0, 0},
                           {0, 64, 0, 0xFF206030, 0, 0},
                           {96, 0, 0, 0xFF602030, 0, 0},
                           {96, 64, 0, 0xFF101010, 0, 0},
                           {0, 64, 0, 0xFF206030, 0, 0}});

    IDirect3DTexture8* checkers = fixture.MakeTexture(4, 4, Checkers(4, 0xFFE0E0E0, 0xFF404040));
    fixture.UseTexture(checkers, false);
    fixture.DrawQuad(4, 4, 20, 20, 0xFFFFFFFF);
    fixture.UseTexture(checkers, true);
    fixture.DrawQuad(24, 4, 40, 20, 0xFFFFC080);

    fixture.UseAlphaBlending();
    fixture.UseTexture(fixture.MakeTexture(16, 16, Disc(16, 0xFFFFFFFF)), true);
    fixture.DrawQuad(8, 26, 40, 58, 0xFFFF4040);
    fixture.DrawQuad(24, 30, 48, 54, 0xA04080FF);

    // A sprite turned by 30 degrees about its centre (60, 16), as the primitive renderer turns it.
    D3DMATRIX toCentre;
    D3DMATRIX turn;
    D3DMATRIX back;
    D3DMATRIX view;
    D3DXMatrixTranslation(&toCentre, -59.5f, -15.5f, 0);
    D3DXMatrixRotationZ(&turn, 30 / -360.0f * 2 * 3.1415927f);
    D3DXMatrixTranslation(&back, 59.5f, 15.5f, 0);
    D3DXMatrixMultiply(&view, &toCentre, &turn);
    D3DXMatrixMultiply(&view, &view, &back);
    device.SetTransform(D3DTS_VIEW, &view);
    fixture.UseTexture(checkers, true);
    fixture.DrawQuad(50, 6, 70, 26, 0xFFFFFFFF);
    D3DMATRIX identity;
    device.SetTransform(D3DTS_VIEW, D3DXMatrixIdentity(&identity));

    // Cross-fade: texture 1 x 0.25 + texture 0 x 0.75, then modulated by the diffuse colour.
    device.SetTexture(1, fixture.MakeTexture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00}));
    device.SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2);
    device.SetRenderState(D3DRS_TEXTUREFACTOR, 0x40000000);
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    for (DWORD type : {D3DTSS_COLOROP, D3DTSS_ALPHAOP}) {
        device.SetTextureStageState(1, static_cast<D3DTEXTURESTAGESTATETYPE>(type), D3DTOP_BLENDFACTORALPHA);
    }
    device.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device.SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device.SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device.SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    device.SetTextureStageState(1, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device.SetTextureStageState(1, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device.SetTextureStageState(1, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    for (DWORD type : {D3DTSS_COLOROP, D3DTSS_ALPHAOP}) {
        device.SetTextureStageState(2, static_cast<D3DTEXTURESTAGESTATETYPE>(type), D3DTOP_MODULATE);
    }
    device.SetTextureStageState(2, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device.SetTextureStageState(2, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device.SetTextureStageState(2, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    device.SetTextureStageState(2, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    struct TwoPairVertex {
        float x, y, z;
        D3DCOLOR color;
        float u0, v0, u1, v1;
    };
    const TwoPairVertex quad[] = {
        {55.5f, 33.5f, 0, 0xFFFFFFFF, 0, 0, 0, 0}, {87.5f, 33.5f, 0, 0xFFFFFFFF, 1, 0, 1, 0},
        {55.5f, 57.5f, 0, 0xFF8080FF, 0, 1, 0, 1}, {87.5f, 33.5f, 0, 0xFFFFFFFF, 1, 0, 1, 0},
        {87.5f, 57.5f, 0, 0xFF8080FF, 1, 1, 1, 1}, {55.5f, 57.5f, 0, 0xFF8080FF, 0, 1, 0, 1}};
    IDirect3DVertexBuffer8* buffer = nullptr;
    device.CreateVertexBuffer(sizeof quad, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2, D3DPOOL_MANAGED,
                              &buffer);
    BYTE* data = nullptr;
    buffer->Lock(0, 0, &data, 0);
    std::memcpy(data, quad, sizeof quad);
    buffer->Unlock();
    device.SetStreamSource(0, buffer, sizeof(TwoPairVertex));
    device.DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
    device.SetStreamSource(0, nullptr, 0);
    buffer->Release();

    ExpectStoredPicture("scene.png", fixture.ReadBackBuffer());
}

}  // namespace
}  // namespace host::d3d8
