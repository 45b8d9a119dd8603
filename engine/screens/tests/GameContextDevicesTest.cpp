/*
 * Tests GameContext on real devices. With the software Direct3D 8 renderer in a windowed 1024x768
 * context, the tests draw frames, read the back buffer, and let a loader thread fill the context's
 * graphic cache. On an X server, they check which renderer the UseGL and AllowSoftwareGL settings
 * give, the fallbacks and their log lines, and that the window counts as active without a window
 * manager. The desktop tests return early, passing, when the server is not ready. TestTitle
 * installs itself as the game title provider through a scoped hook for as long as it lives.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/Hook.h"
#include "engine/core/base/Log.h"
#include "engine/core/base/Thread.h"
#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/graphics/GraphicCacheThreadRoutine.h"
#include "engine/platform/GameTitleProvider.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/testing/SdlXServerTest.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/GLDriverOverride.h"
#include "engine/render/testing/OpenGLDrivers.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/tests/GameContextFixture.h"
#include "host/gl/Context.h"

namespace kol {
namespace {

using testing::CapturingLogBackend;

// A windowed 1024x768 game whose renderer may be used from loader threads.
constexpr const char* kWindowed1024 =
    "<Window><Fullscreen>false</Fullscreen><Resolutions><FixedModes>1024x768</FixedModes></Resolutions>"
    "</Window><Renderer><MultiThreadSafe>true</MultiThreadSafe></Renderer>";

class SoftwareDeviceContextTest : public testing::GameContextFixture {
protected:
    void SetUp() override {
        WriteSettings(kWindowed1024);
        // The settings are written before the context is made, since the expectations on window
        // size and renderer come from them.
        MakeContext(testing::TestRenderer::SoftwareDirect3D8);
    }

    impl::DXRenderer& GetDXRenderer() const {
        // The static_cast is not checked; it relies on SetUp having asked for the software
        // Direct3D 8 renderer.
        return static_cast<impl::DXRenderer&>(*context_->GetRenderer());
    }
};

TEST_F(SoftwareDeviceContextTest, TheContextDrawsThroughTheSoftwareDeviceAndResetsItForTheMainLoop) {
    ASSERT_EQ(context_->GetRenderer()->GetName(), "Direct3D8");
    ASSERT_EQ(context_->GetWindow()->GetVideoMode(), (VideoMode{1024, 768, 32}));
    const Color red{255, 0, 0, 255};
    // Two frames, each preceded by the main loop's reset check, show the device still draws after
    // that check; afterwards the frame number is expected to be 1.
    for (int frame = 0; frame < 2; ++frame) {
        // The main loop asks for a pending reset before each frame.
        context_->GetRenderer()->ResetDeviceIfNeeded();
        ASSERT_TRUE(context_->GetRenderer()->BeginFrame());
        context_->GetRenderer()->Clear(red);
        context_->GetRenderer()->EndFrame();
        // The back buffer is read after EndFrame and before Present, while it still holds this
        // frame's clear.
        const testing::Picture picture = testing::ReadDXBackBuffer(GetDXRenderer());
        ASSERT_EQ(picture.width, 1024);
        ASSERT_EQ(picture.height, 768);
        // The picture stores 3 bytes per pixel, so the first three bytes at the centre (512, 384)
        // must be 255, 0, 0.
        EXPECT_EQ(std::vector<uint8_t>(picture.At(512, 384), picture.At(512, 384) + 3),
                  (std::vector<uint8_t>{255, 0, 0}));
        context_->GetRenderer()->Present();
    }
    EXPECT_EQ(context_->GetRenderer()->GetFrameNumber(), 1);
}

// What a loading screen does: a worker fills the context's graphic cache.
TEST_F(SoftwareDeviceContextTest, ALoaderThreadFillsTheContextsGraphicCache) {
    // The tile is 4 by 2 pixels with 3 bytes each, 24 bytes of 200, and its width of 4 is checked
    // on the loaded texture.
    const testing::Picture tile{4, 2, 3, std::vector<uint8_t>(4 * 2 * 3, 200)};
    // The file goes under the data root's GameData/gfx, and the locator names it as "gfx/tile"
    // without the extension.
    const std::string folder = environment_.GetData().Root() + "/GameData/gfx";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(testing::WritePng(folder + "/tile.png", tile));
    const RefCounterPtr<GraphicCacheThreadRoutine> routine =
        MakeRef<GraphicCacheThreadRoutine>(context_->GetGraphicCache(), "loader");
    routine->Enqueue(ResourceLocator("gfx/tile"));
    const RefCounterPtr<Thread> thread = MakeRef<Thread>(routine);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    CachedTexture cached;
    // The cache is polled every 5 ms for at most 10 seconds. A timeout is not asserted here; it
    // shows up in the checks after the join.
    while (!context_->GetGraphicCache()->FindTexture(0, ResourceLocator("gfx/tile"), 1, cached) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The thread is stopped and joined before the routine's loaded list is read, so the worker no
    // longer touches it.
    thread->StopAndJoin();

    ASSERT_EQ(routine->GetLoadedTextures().size(), 1u);
    const CachedTexture& loaded = routine->GetLoadedTextures().front();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.texture->GetPieceSize(0).width, 4);
    // The cache and the routine must hold the same texture object, not two loads of one file.
    EXPECT_EQ(cached.texture, loaded.texture);
}

class TestTitle : public GameTitleProvider {
public:
    std::string GetGameTitle() const override { return "Ombrion Context Test"; }

private:
    ScopedHook<const GameTitleProvider> installation_{GetGameTitleProviderHook(), *this};
};

// The engine run's context on a private Xvfb: the desktop's window and the
// renderer factory's renderer.
class DesktopContextTest : public testing::SdlXServerTest {
protected:
    void TearDown() override {
        // The context is released first because its window and renderer live on the X server that
        // the base class tears down last.
        context_.Reset();
        testing::KeepOpenGLDriversLoaded();
        SdlXServerTest::TearDown();
    }

    void MakeContext(const std::string& renderer) {
        // The settings must exist before GameContext is constructed, since the window and renderer
        // checks depend on them.
        environment_.GetData().WriteFrameworkSettings(
            "<GameContext><Window><Fullscreen>false</Fullscreen><Resolutions><FixedModes>1024x768</"
            "FixedModes>"
            "</Resolutions></Window><Renderer>" +
            renderer + "</Renderer></GameContext>");
        context_ = MakeRef<GameContext>();
    }

    // An entry counts only when both its severity and its whole message match.
    static bool HasMessage(const CapturingLogBackend& log, int severity, const std::string& message) {
        for (const CapturingLogBackend::Entry& entry : log.Entries()) {
            if (entry.severity == severity && entry.message == message) {
                return true;
            }
        }
        return false;
    }

    testing::GameContextTestEnvironment environment_{false};
    // As a member, the title provider stays installed for the fixture's whole life, including the
    // context's construction.
    TestTitle title_;
    RefCounterPtr<GameContext> context_;
};

// Xvfb's OpenGL is Mesa's software rasteriser, which AllowSoftwareGL lets draw.
TEST_F(DesktopContextTest, UseGLBuildsTheOpenGLRenderer) {
    // Without a ready server the test returns and counts as passed.
    if (!IsServerReady()) {
        return;
    }
    MakeContext("<UseGL>true</UseGL><AllowSoftwareGL>true</AllowSoftwareGL>");
    EXPECT_EQ(context_->GetRenderer()->GetName(), "OpenGL");
    EXPECT_EQ(context_->GetWindow()->GetTitle(), "Ombrion Test");
    EXPECT_FALSE(context_->GetWindow()->IsFullScreen());
}

// Xvfb offers no direct rendering: OpenGL would run on Mesa's software
// rasteriser, so the window is not even made for OpenGL.
TEST_F(DesktopContextTest, UseGLOnASoftwareRasteriserDrawsThroughTheSoftwareDeviceInAPlainWindow) {
    if (!IsServerReady()) {
        return;
    }
    testing::ScopedEnvironment mesa;
    mesa.Set("LIBGL_ALWAYS_SOFTWARE", nullptr);
    mesa.Set("GALLIUM_DRIVER", nullptr);
    // The log capture starts before the context is made, so the renderer choice's message is
    // caught.
    const CapturingLogBackend log;
    MakeContext("<UseGL>true</UseGL>");
    EXPECT_EQ(context_->GetRenderer()->GetName(), "Direct3D8");
    EXPECT_TRUE(
        HasMessage(log, LogSeverityInfo,
                   "OpenGL would run on Mesa's software rasteriser (the X server offers neither DRI3 nor "
                   "DRI2 nor a vendor GLX): drawing through the software Direct3D 8 device instead."));
    // The pixel-format check fails with this error, which shows the window was created without
    // OpenGL.
    EXPECT_FALSE(host::gl::CheckPixelFormat(context_->GetWindow()->GetHandle(), 24));
    EXPECT_EQ(host::gl::GetLastError(), "The window was not made for OpenGL.");
}

TEST_F(DesktopContextTest, AnOpenGLRendererThatCannotBeBuiltGivesWayToTheSoftwareDevice) {
    if (!IsServerReady()) {
        return;
    }
    // With this override, building the OpenGL renderer fails at the extension loader, as the
    // expected warning says. The fallback device must then still draw a full frame.
    const impl::ScopedGLDriverOverride failing({}, true);
    const CapturingLogBackend log;
    MakeContext("<UseGL>true</UseGL><AllowSoftwareGL>true</AllowSoftwareGL>");
    EXPECT_EQ(context_->GetRenderer()->GetName(), "Direct3D8");
    EXPECT_TRUE(HasMessage(log, LogSeverityWarning,
                           "The OpenGL renderer cannot be used (Failed to start the OpenGL extension loader: "
                           "Missing GL version.); falling back to Direct3D 8."));
    ASSERT_TRUE(context_->GetRenderer()->BeginFrame());
    context_->GetRenderer()->Clear(Color{0, 0, 255, 255});
    context_->GetRenderer()->EndFrame();
    context_->GetRenderer()->Present();
}

// Without a window manager the window may never get the focus; it counts as
// active from its first show, so the screens' clocks run.
TEST_F(DesktopContextTest, WithoutAWindowManagerTheWindowIsActiveAndTheClocksRun) {
    if (!IsServerReady()) {
        return;
    }
    MakeContext("<UseGL>false</UseGL>");
    Renderer& renderer = *context_->GetRenderer();
    for (int frame = 0; frame < 5; ++frame) {
        // The 10 ms sleep between frames gives the default clock time to advance, which the final
        // check requires.
        PumpMessages(!context_->GetWindow()->IsActive(), false);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(renderer.BeginFrame());
        renderer.Clear(Color{0, 0, 0, 255});
        renderer.EndFrame();
        renderer.Present();
    }
    EXPECT_TRUE(context_->GetWindow()->IsActive());
    // A positive clock time shows the clocks ran while the window was active.
    EXPECT_GT(renderer.GetDefaultClock()->time, 0.0f);
}

}  // namespace
}  // namespace kol
