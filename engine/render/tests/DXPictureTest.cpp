// Draws the renderer test scene through the Direct3D 8 back end over the
// software device and compares it byte for byte with the reference picture in
// tests/data. After a change to the drawing on purpose, rewrite it, look at it,
// and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/render/kol_render_tests --gtest_filter='DXPictureTest.*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/testing/QuadVertices.h"
#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"

namespace kol::impl {
namespace {

using namespace host::d3d8;
using testing::MakeQuad;
using testing::TexturedVertex;

constexpr int kWidth = 128;
constexpr int kHeight = 96;

bool UpdateRequested() {
    const char* value = std::getenv("KOL_UPDATE_GOLDEN");
    return value != nullptr && std::string(value) == "1";
}

// The back buffer as R, G, B bytes.
std::vector<unsigned char> ReadBackBuffer(IDirect3DDevice8& device) {
    IDirect3DSurface8* back = nullptr;
    device.GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DLOCKED_RECT locked;
    back->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    std::vector<unsigned char> rgb;
    for (int y = 0; y < kHeight; ++y) {
        const auto* row = static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
        for (int x = 0; x < kWidth; ++x) {
            rgb.insert(rgb.end(), {row[x * 4 + 2], row[x * 4 + 1], row[x * 4]});
        }
    }
    back->UnlockRect();
    back->Release();
    return rgb;
}

void ExpectStoredPicture(const std::string& name, const std::vector<unsigned char>& rgb) {
    const std::string path = std::string(KOL_TEST_DATA_DIR) + "/" + name;
    if (UpdateRequested()) {
        ASSERT_NE(stbi_write_png(path.c_str(), kWidth, kHeight, 3, rgb.data(), kWidth * 3), 0);
        GTEST_SKIP() << "rewrote " << path;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* stored = stbi_load(path.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(stored, nullptr) << "no reference picture " << path << "; make it with KOL_UPDATE_GOLDEN=1";
    const std::vector<unsigned char> expected(stored, stored + static_cast<size_t>(width) * height * 3);
    stbi_image_free(stored);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    for (size_t i = 0; i < rgb.size(); ++i) {
        if (rgb[i] != expected[i]) {
            const size_t pixel = i / 3;
            FAIL() << name << " differs first at (" << pixel % kWidth << ", " << pixel / kWidth << ")";
        }
    }
}

// 16 x 16 checkers of orange and white whose alpha falls from opaque at the top to a quarter at the bottom.
RefCounterPtr<Image> MakeSpriteImage() {
    auto image = MakeRef<Image>(RGBA8888, 16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* pixel = image->GetPixelAddress(x, y);
            const bool orange = (x / 4 + y / 4) % 2 == 0;
            pixel[0] = 255;
            pixel[1] = orange ? 140 : 255;
            pixel[2] = orange ? 0 : 255;
            pixel[3] = static_cast<uint8_t>(255 - y * 12);
        }
    }
    return image;
}

// 16 x 16 RGB stripes, compressed to DXT1 on upload.
RefCounterPtr<Image> MakeStripesImage() {
    auto image = MakeRef<Image>(RGB888, 16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* pixel = image->GetPixelAddress(x, y);
            const bool green = (y / 4) % 2 == 0;
            pixel[0] = green ? 30 : 240;
            pixel[1] = green ? 200 : 240;
            pixel[2] = green ? 60 : 40;
        }
    }
    return image;
}

class DXPictureTest : public ::testing::Test {
protected:
    DXPictureTest() {
        const host::win::DisplayMode display{1280, 1024, 32, 60};
        auto driver = std::make_unique<host::win::FakeDriver>();
        driver->AddMonitor({"Primary", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {display}, display});
        host::win::StartDriver(std::move(driver));
        ApplicationDataStorage::GetInstance()->SetLocation(folder.Path());
        window->SetVideoMode({kWidth, kHeight, 32}, false);
        renderer = MakeRef<DXRenderer>(RefCounterPtr<Window>(window), false);
        renderer->GetGraphicFactory().CreatePrimitiveRenderer(64, sizeof(TexturedVertex),
                                                              testing::kTexturedVertexFormat, primitives);
    }
    ~DXPictureTest() override {
        primitives.Reset();
        renderer.Reset();
        ResetFrameworkSingletons();
        host::win::StopDriver();
    }

    void Draw(float left, float top, float right, float bottom, const PrimitiveState& state) {
        auto quad = MakeQuad(left, top, right, bottom);
        primitives->PrepareVertices(reinterpret_cast<uint8_t*>(quad.data()), 4, state, kColorOrderRGBA);
        uint8_t* vertices = primitives->LockVertices(0, 4, false);
        ASSERT_NE(vertices, nullptr);
        std::memcpy(vertices, quad.data(), sizeof quad);
        primitives->UnlockVertices();
        primitives->DrawPrimitives(0, 4, state);
    }

    testing::TemporaryFolder folder;
    RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    RefCounterPtr<DXRenderer> renderer;
    RefCounterPtr<PrimitiveRenderer> primitives;
};

TEST_F(DXPictureTest, TheTestScene) {
    GraphicFactory& factory = renderer->GetGraphicFactory();
    RefCounterPtr<Texture> sprite;
    factory.CreateTexture(kTextureKeepWholeRect, MakeSpriteImage(), 1, sprite);
    RefCounterPtr<Texture> stripes;
    factory.CreateTexture(kTextureKeepWholeRect | kTextureCompress, MakeStripesImage(), 1, stripes);
    RefCounterPtr<RenderTarget> target;
    factory.CreateRenderTarget(false, {32, 32}, target);

    ASSERT_TRUE(renderer->BeginFrame());
    // The texture target: a magenta square on blue, drawn at the target's own scale.
    renderer->SetRenderTarget(target);
    renderer->Clear(Color{20, 40, 160, 255});
    PrimitiveState plain;
    plain.color = Color{230, 40, 200, 255};
    Draw(32, 24, 96, 72, plain);
    renderer->Present();
    renderer->SetRenderTarget(nullptr);

    renderer->Clear(Color{40, 40, 48, 255});
    plain.color = Color{40, 120, 220, 255};
    Draw(8, 8, 72, 56, plain);

    PrimitiveState rotated;
    rotated.texture0 = sprite;
    rotated.interpolation = 0;
    rotated.rotation = 30.0f;
    rotated.rotationCenterX = 60.0f;
    rotated.rotationCenterY = 40.0f;
    Draw(36, 16, 84, 64, rotated);

    PrimitiveState compressed;
    compressed.texture0 = stripes;
    compressed.interpolation = 0;
    Draw(88, 56, 120, 88, compressed);

    PrimitiveState fromTarget;
    fromTarget.texture0 = RefCounterPtr<Texture>(&static_cast<TextureRenderTarget&>(*target).GetTexture());
    fromTarget.interpolation = 0;
    Draw(8, 60, 40, 92, fromTarget);
    renderer->EndFrame();

    EXPECT_TRUE(static_cast<TextureRenderTarget&>(*target).HasContent());
    ExpectStoredPicture("dx_scene.png", ReadBackBuffer(renderer->GetDevice()));
}

}  // namespace
}  // namespace kol::impl
