/*
 * Tests the host's Direct3D 8 device and its D3DX helpers: clears and viewports, matrix helpers,
 * texture limits that follow the adapter's caps, and the lost-device and reset rules. They also
 * cover texture locking, copying, error strings, textures made from other threads, and presenting
 * into a window of a fake display driver. Most tests take their device from a DeviceFixture.
 * ScopedAdapterOverride must be made before the fixture so the device sees its description and
 * caps. The present test starts the fake driver itself and stops it at the end.
 */
#include "host/d3d8/Device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/d3d8/D3DX.h"
#include "host/d3d8/Direct3D.h"
#include "host/d3d8/TestHooks.h"
#include "host/d3d8/testing/DeviceFixture.h"
#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"
#include "host/win/Monitor.h"
#include "host/win/Window.h"

namespace host::d3d8 {
namespace {

using testing::DeviceFixture;

TEST(DeviceTest, ClearWritesTheColourAsBlueGreenRedAlphaBytes) {
    DeviceFixture fixture(8, 8);
    IDirect3DTexture8* target = nullptr;
    ASSERT_EQ(fixture.Device().CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                             &target),
              D3D_OK);
    IDirect3DSurface8* surface = nullptr;
    target->GetSurfaceLevel(0, &surface);
    ASSERT_EQ(fixture.Device().SetRenderTarget(surface, nullptr), D3D_OK);
    ASSERT_EQ(fixture.Device().Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1, 0), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* bytes = static_cast<const std::uint8_t*>(locked.pBits);
    // Bytes 36 to 39 are the texel at (1, 1) when rows are 8 texels of 4 bytes; 0xFF102030 lies in
    // memory as blue 0x30, green 0x20, red 0x10, alpha 0xFF.
    EXPECT_EQ(std::vector<int>(bytes + 4 * 9, bytes + 4 * 10), (std::vector<int>{0x30, 0x20, 0x10, 0xFF}));
    surface->UnlockRect();

    // Returns the device to its back buffer before the surface and texture it was drawing into are
    // released.
    fixture.UseBackBuffer();
    surface->Release();
    target->Release();
}

TEST(DeviceTest, ClearedRectanglesStayInsideTheViewport) {
    DeviceFixture fixture(8, 8);
    fixture.Device().Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    // The viewport covers pixels 2 to 5 both ways. Cleared with the rectangle 0..4 by 0..8, only x
    // 2 and 3 on rows 2 to 5 turn white, and the four probes check each side of that.
    const D3DVIEWPORT8 viewport{2, 2, 4, 4, 0, 1};
    fixture.Device().SetViewport(&viewport);
    const RECT rect{0, 0, 4, 8};
    fixture.Device().Clear(1, &rect, D3DCLEAR_TARGET, 0xFFFFFFFF, 1, 0);
    EXPECT_EQ(fixture.Pixel(1, 3), 0xFF000000u);
    EXPECT_EQ(fixture.Pixel(3, 3), 0xFFFFFFFFu);
    EXPECT_EQ(fixture.Pixel(4, 3), 0xFF000000u);
    EXPECT_EQ(fixture.Pixel(3, 6), 0xFF000000u);
}

TEST(DeviceTest, TheOrthographicOffCentreMatrixMapsTheCornersOntoTheClipSquare) {
    D3DMATRIX m;
    D3DXMatrixOrthoOffCenterLH(&m, 0, 1024, 768, 0, -1, 1);
    // Multiplies the row vector (x, y, 0, 1) by the matrix and keeps x and y; top 0 and bottom 768
    // make y point down, so the top-left pixel corner lands at (-1, 1).
    auto project = [&m](float x, float y) {
        return std::pair{x * m.m[0][0] + y * m.m[1][0] + m.m[3][0],
                         x * m.m[0][1] + y * m.m[1][1] + m.m[3][1]};
    };
    EXPECT_EQ(project(0, 0), (std::pair{-1.0f, 1.0f}));
    EXPECT_EQ(project(1024, 768), (std::pair{1.0f, -1.0f}));
}

TEST(DeviceTest, TranslationScalingRotationAndMultiplicationActOnRowVectors) {
    D3DMATRIX translation;
    D3DMATRIX scaling;
    D3DMATRIX rotation;
    D3DMATRIX product;
    D3DXMatrixTranslation(&translation, 10, 20, 0);
    D3DXMatrixScaling(&scaling, 2, 3, 1);
    D3DXMatrixRotationZ(&rotation, 3.14159265f / 2);
    // (1, 1) scaled to (2, 3), turned a quarter to (-3, 2), moved to (7, 22).
    D3DXMatrixMultiply(&product, &scaling, &rotation);
    // With row vectors the left factor acts first, so the product scales, then turns, then moves.
    D3DXMatrixMultiply(&product, &product, &translation);
    const float x = 1 * product.m[0][0] + 1 * product.m[1][0] + product.m[3][0];
    const float y = 1 * product.m[0][1] + 1 * product.m[1][1] + product.m[3][1];
    // Near, not equal, since a quarter turn from a float pi leaves tiny cosines.
    EXPECT_NEAR(x, 7, 1e-5);
    EXPECT_NEAR(y, 22, 1e-5);
}

TEST(DeviceTest, TextureRequirementsFollowThePowerOfTwoCapability) {
    struct Case {
        DWORD addedCaps;
        D3DFORMAT format;
        UINT width, height, expectedWidth, expectedHeight;
    };
    // The power-of-two cap rounds 100 by 60 up to 128 by 64; without it sizes stay. DXT5 rounds to
    // whole 4 by 4 blocks, so 30 by 33 becomes 32 by 36, and a width of 9000 is brought down to
    // 4096.
    const Case cases[] = {
        {D3DPTEXTURECAPS_POW2, D3DFMT_A8R8G8B8, 100, 60, 128, 64},
        {0, D3DFMT_A8R8G8B8, 100, 60, 100, 60},
        {0, D3DFMT_DXT5, 30, 33, 32, 36},
        {0, D3DFMT_A8R8G8B8, 9000, 1, 4096, 1},
    };
    for (const Case& c : cases) {
        // Made before the fixture and destroyed after it at the end of each pass, so each device
        // is created under that case's caps.
        ScopedAdapterOverride adapter("Test adapter", c.addedCaps);
        DeviceFixture fixture(4, 4);
        UINT width = c.width;
        UINT height = c.height;
        UINT levels = 1;
        D3DFORMAT format = c.format;
        ASSERT_EQ(D3DXCheckTextureRequirements(&fixture.Device(), &width, &height, &levels, 0, &format,
                                               D3DPOOL_MANAGED),
                  D3D_OK);
        EXPECT_EQ(width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.expectedHeight) << c.width << "x" << c.height;
        EXPECT_EQ(levels, 1u);
        EXPECT_EQ(format, c.format);
    }
}

TEST(DeviceTest, TheAdapterOverrideSetsTheDescriptionAndCaps) {
    // The override changes what the Direct3D object reports: the adapter description string and
    // the POW2 texture cap.
    ScopedAdapterOverride adapter("RADEON XPRESS 200M Series", D3DPTEXTURECAPS_POW2);
    IDirect3D8* direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DADAPTER_IDENTIFIER8 identifier;
    ASSERT_EQ(direct3d->GetAdapterIdentifier(0, D3DENUM_NO_WHQL_LEVEL, &identifier), D3D_OK);
    EXPECT_STREQ(identifier.Description, "RADEON XPRESS 200M Series");
    D3DCAPS8 caps;
    direct3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps);
    EXPECT_NE(caps.TextureCaps & D3DPTEXTURECAPS_POW2, 0u);
    EXPECT_EQ(Direct3DCreate8(219), nullptr);
    direct3d->Release();
}

TEST(DeviceTest, ALostDeviceAnswersLostThenNotResetUntilAResetWorks) {
    DeviceFixture fixture(8, 8);
    IDirect3DDevice8& device = fixture.Device();
    // A fresh device answers D3D_OK; once loss is forced, Present and Reset both answer
    // D3DERR_DEVICELOST.
    EXPECT_EQ(device.TestCooperativeLevel(), D3D_OK);
    device.ForceDeviceLost();
    EXPECT_EQ(device.TestCooperativeLevel(), static_cast<HRESULT>(0x88760868));
    EXPECT_EQ(device.Present(nullptr, nullptr, host::win::kNoWindow, nullptr), D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS parameters;
    parameters.BackBufferWidth = 16;
    parameters.BackBufferHeight = 12;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    EXPECT_EQ(device.Reset(&parameters), D3DERR_DEVICELOST);

    // In the not-reset state, refused resets still answer D3DERR_DEVICELOST and leave the device
    // not reset.
    device.ForceDeviceNotReset();
    EXPECT_EQ(device.TestCooperativeLevel(), static_cast<HRESULT>(0x88760869));
    device.RefuseResets(true);
    EXPECT_EQ(device.Reset(&parameters), D3DERR_DEVICELOST);
    EXPECT_EQ(device.TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    device.RefuseResets(false);

    // Resources of the default pool must go first.
    IDirect3DVertexBuffer8* buffer = nullptr;
    // The buffer is still alive at the first Reset, which answers D3DERR_INVALIDCALL; after
    // Release the same call works.
    device.CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, D3DFVF_XYZ, D3DPOOL_DEFAULT, &buffer);
    EXPECT_EQ(device.Reset(&parameters), D3DERR_INVALIDCALL);
    buffer->Release();
    EXPECT_EQ(device.Reset(&parameters), D3D_OK);
    EXPECT_EQ(device.TestCooperativeLevel(), D3D_OK);

    IDirect3DSurface8* back = nullptr;
    // The back buffer now has the 16 by 12 size given in the parameters.
    device.GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DSURFACE_DESC description;
    back->GetDesc(&description);
    EXPECT_EQ(description.Width, 16u);
    EXPECT_EQ(description.Height, 12u);
    back->Release();
    DWORD cull = 0;
    device.GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, static_cast<DWORD>(D3DCULL_CCW));  // the reset brought the default states back
}

TEST(DeviceTest, NothingIsDrawnWhileTheDeviceIsLost) {
    DeviceFixture fixture(8, 8);
    // A clear and a draw after the loss must leave the black from before it, and reading the pixel
    // still works while lost.
    fixture.Device().Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    fixture.Device().ForceDeviceLost();
    fixture.Device().Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1, 0);
    fixture.DrawQuad(0, 0, 8, 8, 0xFFFFFFFF);
    EXPECT_EQ(fixture.Pixel(3, 3), 0xFF000000u);
}

TEST(DeviceTest, LockingAManagedTextureWithDiscardKeepsTheTexelsOutsideTheRectangle) {
    DeviceFixture fixture(4, 4);
    IDirect3DTexture8* texture = fixture.MakeTexture(4, 4, std::vector<std::uint32_t>(16, 0xFF112233));
    const RECT corner{2, 2, 4, 4};
    D3DLOCKED_RECT locked;
    // D3DLOCK_DISCARD on a managed texture with a rectangle: pBits points at texel (2, 2) and
    // Pitch steps between rows, so the loop whitens the 2 by 2 corner.
    ASSERT_EQ(texture->LockRect(0, &locked, &corner, D3DLOCK_DISCARD), D3D_OK);
    for (int y = 0; y < 2; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch);
        row[0] = row[1] = 0xFFFFFFFF;
    }
    texture->UnlockRect(0);
    // Reading the whole level: texels outside the corner keep 0xFF112233, so discarding did not
    // touch them, and the corner texels are white.
    texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY);
    const auto* texels = static_cast<const std::uint32_t*>(locked.pBits);
    EXPECT_EQ(texels[0], 0xFF112233u);
    EXPECT_EQ(texels[4 * 2 + 1], 0xFF112233u);
    EXPECT_EQ(texels[4 * 2 + 2], 0xFFFFFFFFu);
    EXPECT_EQ(texels[4 * 3 + 3], 0xFFFFFFFFu);
    texture->UnlockRect(0);
}

TEST(DeviceTest, TexturesDescribeTheirLevelsAndRefuseBadRequests) {
    DeviceFixture fixture(4, 4);
    IDirect3DDevice8& device = fixture.Device();
    IDirect3DTexture8* texture = nullptr;
    // Levels 0 asks for the whole chain 64x16, 32x8, 16x4, 8x2, 4x1, 2x1, 1x1, seven levels.
    ASSERT_EQ(device.CreateTexture(64, 16, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 7u);
    D3DSURFACE_DESC description;
    ASSERT_EQ(texture->GetLevelDesc(1, &description), D3D_OK);
    EXPECT_EQ(description.Width, 32u);
    EXPECT_EQ(description.Height, 8u);
    // Level 1 is 32 by 8, which is 8 by 2 blocks of 8 bytes each.
    EXPECT_EQ(description.Size, 8u * 2 * 8);
    EXPECT_EQ(description.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(description.Format, D3DFMT_DXT1);
    const RECT unaligned{1, 0, 4, 4};
    D3DLOCKED_RECT locked;
    // A DXT lock must start on a 4-texel block edge, so left 1 is refused; level 7 is one past the
    // last.
    EXPECT_EQ(texture->LockRect(0, &locked, &unaligned, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->GetLevelDesc(7, &description), D3DERR_INVALIDCALL);
    const UINT available = device.GetAvailableTextureMem();
    texture->Release();
    EXPECT_GT(device.GetAvailableTextureMem(), available);

    IDirect3DTexture8* refused = nullptr;
    // Refused: a width of 8192, and an L8 render target.
    EXPECT_EQ(device.CreateTexture(8192, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &refused),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device.CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_L8, D3DPOOL_DEFAULT, &refused),
              D3DERR_INVALIDCALL);
    // Only the second fixture is made under the power-of-two override, so only its device refuses
    // a width of 100.
    ScopedAdapterOverride powersOfTwo("Old card", D3DPTEXTURECAPS_POW2);
    DeviceFixture oldCard(4, 4);
    EXPECT_EQ(oldCard.Device().CreateTexture(100, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &refused),
              D3DERR_INVALIDCALL);
}

TEST(DeviceTest, CopyRectsCopiesTheBackBufferIntoATexture) {
    DeviceFixture fixture(8, 8);
    fixture.Device().Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1, 0);
    IDirect3DTexture8* texture = nullptr;
    fixture.Device().CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture);
    IDirect3DSurface8* back = nullptr;
    IDirect3DSurface8* level = nullptr;
    fixture.Device().GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    texture->GetSurfaceLevel(0, &level);
    const RECT area{0, 0, 4, 4};
    // Copies the 4 by 4 top-left of the back buffer to level 0. Texel 5 is (1, 1), and its top
    // byte is masked off because X8R8G8B8 keeps no alpha there.
    EXPECT_EQ(fixture.Device().CopyRects(back, &area, 1, level, nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    level->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    EXPECT_EQ(static_cast<const std::uint32_t*>(locked.pBits)[5] & 0xFFFFFF, 0x204060u);
    level->UnlockRect();
    const RECT tooLarge{0, 0, 8, 8};
    // An 8 by 8 source does not fit the 4 by 4 level.
    EXPECT_EQ(fixture.Device().CopyRects(back, &tooLarge, 1, level, nullptr), D3DERR_INVALIDCALL);
    level->Release();
    back->Release();
    texture->Release();
}

TEST(DeviceTest, ErrorStringsAndShaderAssembly) {
    struct Case {
        HRESULT result;
        std::u16string text;
    };
    // An HRESULT with no known text gets Unknown error.
    for (const Case& c : {Case{D3DERR_INVALIDCALL, u"Invalid call"}, Case{D3DERR_DEVICELOST, u"Device lost"},
                          Case{MakeResult(0x80001234), u"Unknown error"}}) {
        char16_t buffer[64];
        ASSERT_EQ(D3DXGetErrorStringW(c.result, buffer, 64), D3D_OK);
        EXPECT_EQ(std::u16string(buffer), c.text);
    }
    char16_t small[5];
    // A five-character buffer holds four characters and the terminator.
    D3DXGetErrorStringW(D3DERR_INVALIDCALL, small, 5);
    EXPECT_EQ(std::u16string(small), u"Inva");

    // shader starts non-null, pointing at small, so the check below shows that the refused
    // assembly wrote null into it.
    ID3DXBuffer* shader = reinterpret_cast<ID3DXBuffer*>(&small);
    const char source[] = "ps.1.1\ntex t0\nmov r0, t0\n";
    EXPECT_EQ(D3DXAssembleShader(source, sizeof source - 1, 0, nullptr, &shader, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(shader, nullptr);
}

TEST(DeviceTest, ThreadsMayMakeAndReleaseTexturesWhileTheDeviceDraws) {
    DeviceFixture fixture(64, 64);
    // The main thread draws with this texture and linear filtering throughout.
    fixture.UseTexture(fixture.MakeTexture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}), true);
    std::atomic<bool> stop{false};
    std::atomic<int> made{0};
    std::vector<std::thread> loaders;
    for (int i = 0; i < 2; ++i) {
        // Two loaders make, lock with discard, fill and release textures until told to stop,
        // counting each one made.
        loaders.emplace_back([&] {
            while (!stop) {
                IDirect3DTexture8* texture = nullptr;
                if (fixture.Device().CreateTexture(32, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                   &texture) == D3D_OK) {
                    D3DLOCKED_RECT locked;
                    texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD);
                    std::memset(locked.pBits, 0x7F, 32 * 32 * 4);
                    texture->UnlockRect(0);
                    texture->Release();
                    ++made;
                }
            }
        });
    }
    // Runs at least 50 frames, and more until the loaders have made 20 textures, so drawing and
    // loading overlap; GetAvailableTextureMem reads the memory count that the loaders change.
    for (int frame = 0; frame < 50 || made < 20; ++frame) {
        fixture.DrawQuad(0, 0, 64, 64, 0xFFFFFFFF);
        fixture.Device().GetAvailableTextureMem();
    }
    stop = true;
    for (std::thread& loader : loaders) {
        loader.join();
    }
    EXPECT_GE(made.load(), 20);
}

TEST(DeviceTest, PresentHandsTheBackBufferToTheDeviceWindow) {
    auto driver = std::make_unique<host::win::FakeDriver>();
    host::win::FakeDriver& fake = *driver;
    // One monitor of 1280 by 1024 at 32 bits; the adapter's display mode and monitor are checked
    // against it below.
    fake.AddMonitor(
        {"Screen", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {{1280, 1024, 32, 60}}, {1280, 1024, 32, 60}});
    host::win::StartDriver(std::move(driver));
    host::win::RegisterClass("Presenting", host::win::DefWindowProc);
    const host::win::WindowHandle window = host::win::CreateWindow(
        "Presenting", "Game", host::win::WindowStyle::Captioned, {10, 10, 30, 20}, nullptr);
    ASSERT_NE(window, host::win::kNoWindow);

    IDirect3D8* direct3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DDISPLAYMODE mode;
    ASSERT_EQ(direct3d->GetAdapterDisplayMode(0, &mode), D3D_OK);
    EXPECT_EQ(mode.Width, 1280u);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(direct3d->GetAdapterMonitor(0), host::win::MonitorFromWindow(window, 0));
    D3DPRESENT_PARAMETERS parameters;
    // Only the format and window are set, with no back-buffer size.
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.hDeviceWindow = window;
    IDirect3DDevice8* device = nullptr;
    ASSERT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                     &parameters, &device),
              D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1, 0);
    EXPECT_EQ(device->Present(nullptr, nullptr, host::win::kNoWindow, nullptr), D3D_OK);
    const auto record = fake.GetWindow(window);
    ASSERT_TRUE(record.has_value());
    // Without a back-buffer size the device takes the window's client area.
    EXPECT_EQ(record->frameWidth, 20);
    EXPECT_EQ(record->frameHeight, 10);
    ASSERT_EQ(record->frame.size(), 20u * 10 * 4);
    // The first presented pixel's bytes are blue 0x99, green 0x66, red 0x33 of 0xFF336699.
    EXPECT_EQ(std::vector<int>(record->frame.begin(), record->frame.begin() + 3),
              (std::vector<int>{0x99, 0x66, 0x33}));
    // Releases in reverse order of making, then destroys the window, then stops the driver started
    // above.
    device->Release();
    direct3d->Release();
    host::win::DestroyWindow(window);
    host::win::StopDriver();
}

}  // namespace
}  // namespace host::d3d8
