#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "host/d3d8/Direct3D.h"
#include "host/win/Desktop.h"
#include "host/win/MessagePump.h"
#include "host/win/Messages.h"
#include "host/win/SdlWindow.h"
#include "host/win/Window.h"
#include "host/win/testing/ChildProcess.h"
#include "host/win/testing/OtherXClient.h"
#include "host/win/testing/XwdImage.h"

namespace host::d3d8 {
namespace {

using host::win::testing::PrivateXServer;
using host::win::testing::XwdImage;

constexpr const char* kClass = "KOLone-D3D8_Present_Test";
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kBlue = 0xFF0000FF;
// The blue rectangle inside the red frame, in back-buffer pixels.
constexpr RECT kInner{80, 60, 240, 180};

// A frame of the software device, presented into a real window of a private X server
// and read back from the screen with xwd. The window is made for the graphics of the
// parameter: a plain one, as the game makes for this device, or an OpenGL one, as when
// OpenGL was wanted but could not be used.
// A point of the client area and the colour the screen shows there.
struct Probe {
    int x, y;
    std::uint32_t color;
};

class PresentUnderX : public ::testing::TestWithParam<win::WindowGraphics> {
protected:
    void SetUp() override {
        if (!server_.Start()) {
            return;
        }
        environment_.Set("XDG_RUNTIME_DIR", runtimeFolder_.Path().c_str());
        win::StartDriver(win::MakeSdlDriver());
        ASSERT_TRUE(win::RegisterClass(kClass, win::DefWindowProc));
        kol::IntRect rect{100, 100, 100 + kWidth, 100 + kHeight};
        win::AdjustWindowRect(rect, win::WindowStyle::Captioned);
        window_ = win::CreateWindow(kClass, "Software device", win::WindowStyle::Captioned, rect, nullptr,
                                    GetParam());
        ASSERT_NE(window_, win::kNoWindow);
        SDL_Window* sdlWindow = win::GetSdlWindow(window_);
        ASSERT_NE(sdlWindow, nullptr);
        ASSERT_EQ((SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL) != 0,
                  GetParam() == win::WindowGraphics::OpenGL);
        win::ShowWindow(window_, win::SW_SHOW);
    }

    void TearDown() override {
        if (device_ != nullptr) {
            device_->Release();
        }
        if (direct3d_ != nullptr) {
            direct3d_->Release();
        }
        if (win::IsDriverStarted()) {
            win::DestroyWindow(window_);
            win::StopDriver();
        }
    }

    void CreateDevice(int width = kWidth, int height = kHeight) {
        direct3d_ = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS parameters;
        parameters.BackBufferWidth = static_cast<UINT>(width);
        parameters.BackBufferHeight = static_cast<UINT>(height);
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.hDeviceWindow = window_;
        ASSERT_EQ(direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                          &parameters, &device_),
                  D3D_OK);
    }

    static void DispatchPending() {
        win::Message message;
        while (win::PeekMessage(message)) {
            win::DispatchMessage(message);
        }
    }

    // The client area's top-left corner on the screen.
    kol::IntRect ClientOnScreen() const {
        win::Point corner{0, 0};
        win::ClientToScreen(window_, corner);
        return {corner.x, corner.y, corner.x + kWidth, corner.y + kHeight};
    }

    // A red frame with a blue rectangle.
    void DrawFrame(const RECT& blue = kInner) {
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0), D3D_OK);
        ASSERT_EQ(device_->Clear(1, &blue, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    }

    void Present() { EXPECT_EQ(device_->Present(nullptr, nullptr, win::kNoWindow, nullptr), D3D_OK); }

    // Draws and presents the frame until the screen shows what the check wants (the window may take a
    // moment to be mapped, an expose to arrive); the last picture of the screen, or none when xwd gives none.
    std::optional<XwdImage> PresentUntil(const std::function<void()>& draw,
                                         const std::function<bool(const XwdImage&)>& shown) {
        std::optional<XwdImage> screen;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            DispatchPending();
            draw();
            Present();
            screen = XwdImage::CaptureScreen();
            if (screen && shown(*screen)) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return screen;
    }

    // Until the client area's centre shows the blue rectangle.
    std::optional<XwdImage> PresentUntilShown(const std::function<void()>& draw) {
        return PresentUntil(draw, [this](const XwdImage& screen) {
            return ShowsAt(screen, kWidth / 2, kHeight / 2, 0x0000FF);
        });
    }

    bool ShowsAt(const XwdImage& screen, int x, int y, std::uint32_t color) const {
        const kol::IntRect client = ClientOnScreen();
        return screen.Pixel(client.left + x, client.top + y) == color;
    }

    // Each probe's point of the client area shows its colour on the screen.
    template <size_t N>
    void ExpectProbes(const XwdImage& screen, const Probe (&probes)[N]) {
        const kol::IntRect client = ClientOnScreen();
        for (const Probe& probe : probes) {
            EXPECT_EQ(screen.Pixel(client.left + probe.x, client.top + probe.y), probe.color)
                << "at (" << probe.x << ", " << probe.y << ") of the client area";
        }
    }

    PrivateXServer server_;
    kol::testing::ScopedEnvironment environment_;
    kol::testing::TemporaryFolder runtimeFolder_;
    win::WindowHandle window_ = win::kNoWindow;
    IDirect3D8* direct3d_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;
};

TEST_P(PresentUnderX, APresentedFrameFillsTheWindowsClientArea) {
    CreateDevice();
    const std::optional<XwdImage> screen = PresentUntilShown([this] { DrawFrame(); });
    ASSERT_TRUE(screen.has_value()) << "xwd gave no picture of the screen";
    // Both colours at their edges: the frame is shown at its own size, not stretched or moved.
    const Probe probes[] = {
        {0, 0, 0xFF0000},
        {kWidth - 1, kHeight - 1, 0xFF0000},
        {kInner.left - 1, kInner.top, 0xFF0000},
        {kInner.left, kInner.top, 0x0000FF},
        {kInner.right - 1, kInner.bottom - 1, 0x0000FF},
        {kInner.right, kInner.bottom - 1, 0xFF0000},
    };
    ExpectProbes(*screen, probes);
}

// A frame of another shape than the client area (a full-screen window over a
// monitor whose mode is not the game's) shows in its own shape, centred
// between black bars: 320x200 in 320x240 leaves 20 rows above and below.
TEST_P(PresentUnderX, AFrameOfAnotherShapeShowsInItsOwnShapeBetweenBlackBars) {
    constexpr int kFrameHeight = 200;
    constexpr int kBar = (kHeight - kFrameHeight) / 2;
    CreateDevice(kWidth, kFrameHeight);
    const std::optional<XwdImage> screen = PresentUntilShown([this] { DrawFrame(); });
    ASSERT_TRUE(screen.has_value()) << "xwd gave no picture of the screen";
    const Probe probes[] = {
        {0, 0, 0x000000},
        {kWidth - 1, kBar - 1, 0x000000},
        {0, kBar, 0xFF0000},
        {kWidth - 1, kBar + kFrameHeight - 1, 0xFF0000},
        {kWidth / 2, kBar + kFrameHeight, 0x000000},
        {kWidth - 1, kHeight - 1, 0x000000},
        {kInner.left, kBar + kInner.top, 0x0000FF},
        {kInner.left, kInner.top, 0xFF0000},
    };
    ExpectProbes(*screen, probes);
}

// A frame that changed in two rectangles sends those alone: they show the new frame, and a mark
// that another client left on the window elsewhere stays.
TEST_P(PresentUnderX, APartialPresentSendsTheChangedRectanglesAlone) {
    constexpr RECT kMoved{20, 150, 60, 200};
    CreateDevice();
    ASSERT_TRUE(PresentUntilShown([this] { DrawFrame(); }).has_value())
        << "xwd gave no picture of the screen";
    ASSERT_TRUE(win::testing::PaintFromAnotherClient(win::GetSdlWindow(window_), {4, 4, 20, 20}, 0x00FF00));

    DrawFrame(kMoved);
    Present();
    const std::optional<XwdImage> screen = XwdImage::CaptureScreen();
    ASSERT_TRUE(screen.has_value()) << "xwd gave no picture of the screen";
    const Probe probes[] = {
        {10, 10, 0x00FF00},
        {kInner.left, kInner.top, 0xFF0000},
        {kWidth / 2, kHeight / 2, 0xFF0000},
        {kInner.right - 1, kInner.bottom - 1, 0xFF0000},
        {kMoved.left, kMoved.top, 0x0000FF},
        {kMoved.right - 1, kMoved.bottom - 1, 0x0000FF},
        {kMoved.right, kMoved.bottom - 1, 0xFF0000},
    };
    ExpectProbes(*screen, probes);
}

// A frame half the window's size is scaled into it, and a frame like the last one sends nothing.
TEST_P(PresentUnderX, ASmallerFrameIsScaledIntoTheWindowAndAnUnchangedOneSendsNothing) {
    static constexpr RECT kHalfInner{kInner.left / 2, kInner.top / 2, kInner.right / 2, kInner.bottom / 2};
    static constexpr RECT kHalfMoved{10, 75, 30, 100};
    CreateDevice(kWidth / 2, kHeight / 2);
    ASSERT_TRUE(PresentUntilShown([this] { DrawFrame(kHalfInner); }).has_value())
        << "xwd gave no picture of the screen";

    DrawFrame(kHalfMoved);
    Present();
    std::optional<XwdImage> screen = XwdImage::CaptureScreen();
    ASSERT_TRUE(screen.has_value()) << "xwd gave no picture of the screen";
    const Probe probes[] = {
        {kWidth / 2, kHeight / 2, 0xFF0000},
        {2 * kHalfMoved.left, 2 * kHalfMoved.top, 0x0000FF},
        {2 * kHalfMoved.right - 1, 2 * kHalfMoved.bottom - 1, 0x0000FF},
        {2 * kHalfMoved.right, 2 * kHalfMoved.bottom - 1, 0xFF0000},
        {kWidth - 1, kHeight - 1, 0xFF0000},
    };
    ExpectProbes(*screen, probes);

    ASSERT_TRUE(win::testing::PaintFromAnotherClient(win::GetSdlWindow(window_), {4, 4, 20, 20}, 0x00FF00));
    DrawFrame(kHalfMoved);
    Present();
    screen = XwdImage::CaptureScreen();
    ASSERT_TRUE(screen.has_value()) << "xwd gave no picture of the screen";
    EXPECT_TRUE(ShowsAt(*screen, 10, 10, 0x00FF00)) << "an unchanged frame was sent";
}

// A scaled frame that changed sends its changed rectangles alone, scaled: a mark that another
// client left on the window elsewhere stays.
TEST_P(PresentUnderX, AScaledFrameSendsItsChangedRectanglesAlone) {
    static constexpr RECT kHalfInner{kInner.left / 2, kInner.top / 2, kInner.right / 2, kInner.bottom / 2};
    static constexpr RECT kHalfMoved{10, 75, 30, 100};
    CreateDevice(kWidth / 2, kHeight / 2);
    ASSERT_TRUE(PresentUntilShown([this] { DrawFrame(kHalfInner); }).has_value())
        << "xwd gave no picture of the screen";
    ASSERT_TRUE(win::testing::PaintFromAnotherClient(win::GetSdlWindow(window_), {4, 4, 20, 20}, 0x00FF00));

    DrawFrame(kHalfMoved);
    Present();
    const std::optional<XwdImage> screen = XwdImage::CaptureScreen();
    ASSERT_TRUE(screen.has_value()) << "xwd gave no picture of the screen";
    const Probe probes[] = {
        {10, 10, 0x00FF00},
        {kWidth / 2, kHeight / 2, 0xFF0000},
        {2 * kHalfMoved.left, 2 * kHalfMoved.top, 0x0000FF},
        {2 * kHalfMoved.right - 1, 2 * kHalfMoved.bottom - 1, 0x0000FF},
        {2 * kHalfMoved.right, 2 * kHalfMoved.bottom - 1, 0xFF0000},
    };
    ExpectProbes(*screen, probes);
}

// A frame like the last one sends nothing, until the window is exposed: then all of it.
TEST_P(PresentUnderX, AfterAnExposeTheWholeFrameIsSentAgain) {
    CreateDevice();
    ASSERT_TRUE(PresentUntilShown([this] { DrawFrame(); }).has_value())
        << "xwd gave no picture of the screen";
    SDL_Window* sdlWindow = win::GetSdlWindow(window_);
    ASSERT_TRUE(win::testing::PaintFromAnotherClient(sdlWindow, {0, 0, kWidth, kHeight}, 0x00FF00));
    DrawFrame();
    Present();
    std::optional<XwdImage> screen = XwdImage::CaptureScreen();
    ASSERT_TRUE(screen.has_value()) << "xwd gave no picture of the screen";
    EXPECT_TRUE(ShowsAt(*screen, kWidth / 2, kHeight / 2, 0x00FF00)) << "an unchanged frame was sent";

    ASSERT_TRUE(win::testing::ExposeFromAnotherClient(sdlWindow));
    screen = PresentUntil(
        [this] { DrawFrame(); },
        [this](const XwdImage& shown) { return ShowsAt(shown, kWidth / 2, kHeight / 2, 0x0000FF); });
    ASSERT_TRUE(screen.has_value()) << "xwd gave no picture of the screen";
    const Probe probes[] = {
        {0, 0, 0xFF0000},
        {kWidth - 1, kHeight - 1, 0xFF0000},
        {kInner.left - 1, kInner.top, 0xFF0000},
        {kInner.left, kInner.top, 0x0000FF},
        {kInner.right - 1, kInner.bottom - 1, 0x0000FF},
    };
    ExpectProbes(*screen, probes);
}

INSTANTIATE_TEST_SUITE_P(Windows, PresentUnderX,
                         ::testing::Values(win::WindowGraphics::Frames, win::WindowGraphics::OpenGL),
                         [](const ::testing::TestParamInfo<win::WindowGraphics>& info) {
                             return std::string(info.param == win::WindowGraphics::OpenGL ? "OpenGL"
                                                                                          : "Plain");
                         });

}  // namespace
}  // namespace host::d3d8
