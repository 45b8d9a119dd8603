// Draws the renderer test scene through the Direct3D 8 back end over the
// software device, at its own size and scaled into a smaller window. The
// pictures must equal tests/data/dx_scene.png and dx_scene_scaled.png byte for
// byte and match the OpenGL references (gl_scene.png, gl_scene_scaled.png)
// within the OpenGL tolerance.
// After a change to the drawing on purpose, rewrite the reference, look at it,
// and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/render/kol_render_tests --gtest_filter='DXPictureTest.*'
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/DXWindowRenderTarget.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/testing/QuadVertices.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/render/tests/TestScene.h"
#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"

namespace kol::impl {
namespace {

using kol::testing::kTestSceneMode;
using kol::testing::Picture;

constexpr host::win::DisplayMode kDisplay{1280, 1024, 32, 60};

// A scripted desktop of one 1280 x 1024 monitor and a window in the scene's mode.
class DXPictureTest : public ::testing::Test {
protected:
    DXPictureTest() {
        auto driver = std::make_unique<host::win::FakeDriver>();
        driver->AddMonitor({"Primary", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {kDisplay}, kDisplay});
        host::win::StartDriver(std::move(driver));
        ApplicationDataStorage::GetInstance()->SetLocation(folder.Path());
    }
    ~DXPictureTest() override {
        renderer.Reset();
        ResetFrameworkSingletons();
        host::win::StopDriver();
    }

    void MakeRenderer(bool fullScreen, const VideoMode& mode = kTestSceneMode) {
        window->SetVideoMode(mode, fullScreen);
        renderer = MakeRef<DXRenderer>(RefCounterPtr<Window>(window), false);
    }

    kol::testing::TemporaryFolder folder;
    RefCounterPtr<kol::testing::TestWindow> window = MakeRef<kol::testing::TestWindow>();
    RefCounterPtr<DXRenderer> renderer;
};

TEST_F(DXPictureTest, TheTestSceneEqualsItsReference) {
    MakeRenderer(false);
    kol::testing::DrawTestScene(*renderer);
    kol::testing::ExpectReferencePicture(kol::testing::ReferencePicturePath("dx_scene.png"),
                                         kol::testing::ReadDXBackBuffer(*renderer));
}

TEST_F(DXPictureTest, TheTestSceneMatchesTheOpenGLReferenceWithinItsTolerance) {
    MakeRenderer(false);
    kol::testing::DrawTestScene(*renderer);
    kol::testing::ExpectPictureMatches(kol::testing::ReadDXBackBuffer(*renderer),
                                       kol::testing::LoadReferencePicture("gl_scene.png"), "gl_scene.png",
                                       kol::testing::kOpenGLSceneTolerance);
}

// The scene in a smaller window, its world scaled as a 1024x768 layout is in
// an 800x600 window: edges between pixels and on their centres.
TEST_F(DXPictureTest, TheScaledTestSceneEqualsItsReference) {
    MakeRenderer(false, kol::testing::kScaledTestSceneMode);
    kol::testing::DrawTestScene(*renderer, kol::testing::MakeScaledTestSceneProjection());
    kol::testing::ExpectReferencePicture(kol::testing::ReferencePicturePath("dx_scene_scaled.png"),
                                         kol::testing::ReadDXBackBuffer(*renderer));
}

TEST_F(DXPictureTest, TheScaledTestSceneMatchesTheOpenGLReferenceWithinItsTolerance) {
    MakeRenderer(false, kol::testing::kScaledTestSceneMode);
    kol::testing::DrawTestScene(*renderer, kol::testing::MakeScaledTestSceneProjection());
    kol::testing::ExpectPictureMatches(kol::testing::ReadDXBackBuffer(*renderer),
                                       kol::testing::LoadReferencePicture("gl_scene_scaled.png"),
                                       "gl_scene_scaled.png", kol::testing::kOpenGLScaledSceneTolerance);
}

TEST_F(DXPictureTest, PresentStretchesTheMiddleBufferOverTheDisplayInItsShapeBetweenBars) {
    MakeRenderer(true);
    ASSERT_NE(dynamic_cast<DXWindowRenderTarget&>(*renderer->GetRenderTarget()).GetMiddleTexture(), nullptr);
    kol::testing::DrawTestScene(*renderer);
    renderer->Present();
    const Picture full = kol::testing::ReadDXBackBuffer(*renderer);
    ASSERT_EQ(full.width, kDisplay.width);
    ASSERT_EQ(full.height, kDisplay.height);
    const Picture scene = kol::testing::LoadReferencePicture("dx_scene.png");
    ASSERT_EQ(scene.width, kTestSceneMode.width);
    // The 4:3 scene over the 5:4 display: 1280x960 between bars of 32 rows. Each
    // pixel of the scene becomes a block of 5x5: its centre shows the scene's
    // pixel, the linear filter blends only its edges.
    constexpr int kTop = 32;
    constexpr int kHeight = 960;
    int differing = 0;
    int samples = 0;
    for (int y = 0; y < scene.height; ++y) {
        for (int x = 0; x < scene.width; ++x, ++samples) {
            const int fx = (2 * x + 1) * full.width / (2 * scene.width);
            const int fy = kTop + (2 * y + 1) * kHeight / (2 * scene.height);
            differing += kol::testing::ChannelDistance(scene.At(x, y), full.At(fx, fy)) > 24 ? 1 : 0;
        }
    }
    EXPECT_LE(differing, samples / 50) << differing << " of " << samples << " samples differ";
    for (const int row : {0, kTop - 1, kTop + kHeight, full.height - 1}) {
        const uint8_t* bar = full.At(full.width / 2, row);
        EXPECT_EQ(bar[0] + bar[1] + bar[2], 0) << "row " << row;
    }
}

int CountPixelsOf(const Picture& picture, const Color& color) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* pixel = picture.At(x, y);
            count += pixel[0] == color.red && pixel[1] == color.green && pixel[2] == color.blue ? 1 : 0;
        }
    }
    return count;
}

TEST_F(DXPictureTest, ATextureTargetKeepsItsContentThroughADeviceResetAndTakesNewDrawing) {
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "windowed");
        MakeRenderer(fullScreen);
        RefCounterPtr<PrimitiveRenderer> quads;
        renderer->GetGraphicFactory().CreatePrimitiveRenderer(4, sizeof(kol::testing::TexturedVertex),
                                                              kol::testing::kTexturedVertexFormat, quads);
        RefCounterPtr<RenderTarget> target;
        renderer->GetGraphicFactory().CreateRenderTarget(false, {48, 40}, target);
        auto& textureTarget = static_cast<TextureRenderTarget&>(*target);
        // One presented frame that shows the target's content, drawn into it first when asked.
        const auto showTarget = [&](bool drawIntoTarget) {
            EXPECT_TRUE(renderer->BeginFrame());
            if (drawIntoTarget) {
                kol::testing::DrawIntoTestTarget(*renderer, *quads, target);
            }
            renderer->Clear({64, 64, 64, 255});
            kol::testing::DrawTargetContent(*quads, textureTarget);
            renderer->EndFrame();
            renderer->Present();
            return kol::testing::ReadDXBackBuffer(*renderer);
        };
        const Picture drawn = showTarget(true);
        EXPECT_GT(CountPixelsOf(drawn, {255, 255, 0, 255}), 0);
        EXPECT_GT(CountPixelsOf(drawn, {255, 0, 255, 255}), 0);

        renderer->GetDevice().ForceDeviceLost();
        EXPECT_FALSE(renderer->BeginFrame());
        renderer->GetDevice().ForceDeviceNotReset();
        const Picture kept = showTarget(false);
        EXPECT_TRUE(textureTarget.HasContent());
        kol::testing::ExpectPictureMatches(kept, drawn, "the frame before the reset");

        const Picture redrawn = showTarget(true);
        EXPECT_TRUE(textureTarget.HasContent());
        kol::testing::ExpectPictureMatches(redrawn, drawn, "the frame before the reset");
        renderer.Reset();
    }
}

}  // namespace
}  // namespace kol::impl
