// The Direct3D 8 renderer drawing only what changed, beside one drawing every frame whole:
// the windows of both show the same pictures, and every present counts as a frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/PrimitiveRenderer.h"
#include "engine/render/tests/TestScene.h"
#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"
#include "host/win/Window.h"

namespace kol::impl {
namespace {

// The window class that the fixture registers and that PresentedWindow creates its windows with.
constexpr const char* kClass = "DXRedraw";
constexpr host::win::DisplayMode kDisplay{1280, 1024, 32, 60};
// The game mode of both renderers; the scripted window is larger, 300 x 200.
constexpr VideoMode kMode{256, 192, 32};

// A window without a display over a window of the scripted desktop, which the device presents into.
class PresentedWindow : public kol::testing::TestWindow {
public:
    // The handle is made in the initialiser list, so the fixture must already have registered
    // kClass, which it does before any test body runs.
    PresentedWindow()
        : handle_(host::win::CreateWindow(kClass, "Redraw", host::win::WindowStyle::Captioned,
                                          {0, 0, 300, 200}, nullptr, host::win::WindowGraphics::Frames)) {}
    // The desktop window is destroyed here, so this object must die while the driver still runs.
    // The Drawing locals of each test die before the fixture's destructor stops the driver.
    ~PresentedWindow() override { host::win::DestroyWindow(handle_); }

    host::win::WindowHandle GetHandle() const override { return handle_; }

private:
    host::win::WindowHandle handle_;
};

// A renderer over its own window, and what its frames draw with.
struct Drawing {
    // window is initialised by its member initialiser before this body uses it. Because it is
    // declared first, it is destroyed last, after sprite, quads and renderer.
    Drawing(bool fullScreen, bool redrawChangesOnly) {
        window->SetVideoMode(kMode, fullScreen);
        renderer = MakeRef<DXRenderer>(RefCounterPtr<Window>(window), false);
        // The switch is set right after construction, before any frame is drawn, so both Drawings
        // of a test differ only in this flag.
        renderer->SetRedrawChangesOnly(redrawChangesOnly);
        GraphicFactory& factory = renderer->GetGraphicFactory();
        factory.CreatePrimitiveRenderer(4, sizeof(kol::testing::TexturedVertex),
                                        kol::testing::kTexturedVertexFormat, quads);
        // The sprite is made from the scene's sprite image, with no flags and one frame, on this
        // renderer's own factory.
        factory.CreateTexture(0, kol::testing::MakeSceneSprite(), 1, sprite);
    }

    // A grey ground, a blue rectangle and the sprite over it at x.
    void DrawFrame(float spriteX) {
        ASSERT_TRUE(renderer->BeginFrame());
        renderer->Clear({64, 64, 64, 255});
        kol::testing::DrawQuad(*quads, kol::testing::MakeQuad(16, 16, 144, 112, {0, 0, 255, 255}),
                               kol::testing::Plain());
        kol::testing::DrawQuad(*quads, kol::testing::MakeQuad(spriteX, 48, spriteX + 64, 112),
                               kol::testing::Plain(sprite));
        renderer->EndFrame();
        renderer->Present();
    }

    RefCounterPtr<PresentedWindow> window = MakeRef<PresentedWindow>();
    RefCounterPtr<DXRenderer> renderer;
    RefCounterPtr<PrimitiveRenderer> quads;
    RefCounterPtr<Texture> sprite;
};

class DXRedrawTest : public ::testing::Test {
protected:
    // fake keeps a raw pointer into the driver that StartDriver takes over. It stays usable until
    // StopDriver runs in the destructor.
    DXRedrawTest() {
        auto driver = std::make_unique<host::win::FakeDriver>();
        fake = driver.get();
        driver->AddMonitor({"Primary", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {kDisplay}, kDisplay});
        host::win::StartDriver(std::move(driver));
        // Registered after the driver starts and before any PresentedWindow exists.
        host::win::RegisterClass(kClass, host::win::DefWindowProc);
        ApplicationDataStorage::GetInstance()->SetLocation(folder.Path());
    }
    ~DXRedrawTest() override {
        ResetFrameworkSingletons();
        host::win::StopDriver();
    }

    // Dereferences the driver's record of the window without a null check, and returns a copy of
    // it.
    host::win::FakeDriver::Window Shown(const Drawing& drawing) const {
        return *fake->GetWindow(drawing.window->GetHandle());
    }

    host::win::FakeDriver* fake = nullptr;
    kol::testing::TemporaryFolder folder;
};

TEST_F(DXRedrawTest, BothWaysShowTheSamePicturesAndEveryPresentIsAFrame) {
    struct Step {
        float spriteX;
        bool sceneWithTarget;  // the test scene, which draws a texture render target through the back buffer
        bool sendsNothing;     // to the window in its own mode
    };
    // Same x twice in a row must send nothing the second time. The scene step at 60 changes the
    // picture without moving the sprite, and the plain frame after it must send again.
    const Step steps[] = {{20, false, false}, {20, false, true},  {60, false, false},
                          {60, true, false},  {60, false, false}, {60, false, true}};
    for (const bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen, through the middle buffer" : "in a window");
        // Both Drawings are built from the same mode, so each step can compare their windows pixel
        // for pixel.
        Drawing changes(fullScreen, true);
        Drawing whole(fullScreen, false);
        std::vector<std::uint8_t> lastPicture;
        float lastX = 0;
        for (const Step& step : steps) {
            // Only the change-only renderer's count is read. Both counts start equal and each step
            // must add exactly one to each, so the one base serves both checks.
            const int framesBefore = changes.renderer->GetFrameNumber();
            for (Drawing* drawing : {&changes, &whole}) {
                if (step.sceneWithTarget) {
                    kol::testing::DrawTestScene(*drawing->renderer);
                    drawing->renderer->Present();
                } else {
                    drawing->DrawFrame(step.spriteX);
                }
            }
            EXPECT_EQ(changes.renderer->GetFrameNumber(), framesBefore + 1);
            EXPECT_EQ(whole.renderer->GetFrameNumber(), framesBefore + 1);
            // This is what the change-only renderer's window shows. It is compared with the window
            // of the renderer that draws every frame whole.
            const host::win::FakeDriver::Window shown = Shown(changes);
            ASSERT_EQ(shown.frameWidth, Shown(whole).frameWidth);
            EXPECT_TRUE(shown.frame == Shown(whole).frame) << "at x " << step.spriteX;
            // lastX starts at 0 and lastPicture starts empty, so the first step is always compared
            // with an empty frame. The scene step keeps x at 60 and is not checked for change.
            if (step.spriteX != lastX) {
                EXPECT_FALSE(shown.frame == lastPicture) << "the sprite moved to x " << step.spriteX;
            }
            // The picture and x are remembered after every step, including the scene step.
            lastPicture = shown.frame;
            lastX = step.spriteX;
            // Copies into the window are checked only in windowed mode; in full screen the frames
            // go through the middle buffer.
            if (!fullScreen) {
                EXPECT_EQ(shown.copiedRects.empty(), step.sendsNothing) << "at x " << step.spriteX;
            }
        }
    }
}

TEST_F(DXRedrawTest, TheRendererPassesTheSwitchToItsDevice) {
    // The first argument, false, makes the renderer windowed; the second, true, turns change-only
    // redrawing on from construction.
    Drawing drawing(false, true);
    EXPECT_TRUE(drawing.renderer->GetDevice().IsRedrawingChangesOnly());
    drawing.renderer->SetRedrawChangesOnly(false);
    EXPECT_FALSE(drawing.renderer->GetDevice().IsRedrawingChangesOnly());
    drawing.renderer->SetRedrawChangesOnly(true);
    EXPECT_TRUE(drawing.renderer->GetDevice().IsRedrawingChangesOnly());
}

}  // namespace
}  // namespace kol::impl
