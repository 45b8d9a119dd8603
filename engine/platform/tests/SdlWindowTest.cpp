#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/WindowClassName.h"
#include "engine/platform/testing/FixedGameTitle.h"
#include "engine/platform/testing/SdlXServerTest.h"
#include "engine/platform/tests/WindowEventRecorder.h"
#include "engine/platform/tests/XWindowPainter.h"
#include "host/win/Desktop.h"
#include "host/win/Messages.h"
#include "host/win/testing/XwdImage.h"

namespace kol {
namespace {

using host::win::testing::XwdImage;
using testing::Event;
using testing::FixedGameTitle;
using testing::InputRecorder;
using testing::ModeChanged;
using testing::RunProgram;
using testing::WindowEvent;
using testing::WindowEventRecorder;

constexpr const char* kTitle = "Ombrion under X";
constexpr VideoMode kMode{800, 600, 32};
// The X screen of the private server, which has no window manager and so no frames:
// the largest client area is (12, 32, 1268, 1012), and an 800x600 window is centred in it.
constexpr IntRect kScreen{0, 0, 1280, 1024};
constexpr IntRect kWindowed{240, 222, 1040, 822};
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// The game's window on a private Xvfb, opened as the engine opens it, driven with
// xdotool, filmed with xwd.
class SdlWindowTest : public testing::SdlXServerTest {
protected:
    // The X window of the title, as xdotool finds it; 0 when there is none.
    static unsigned long FindXWindow() {
        std::string output;
        RunProgram({"xdotool", "search", "--sync", "--name", std::string("^") + kTitle + "$"}, &output);
        return std::strtoul(output.c_str(), nullptr, 10);
    }

    // Where the X server has the window: "x,y wxh".
    static std::string XGeometry() {
        std::string output;
        RunProgram({"xdotool", "getwindowgeometry", std::to_string(FindXWindow())}, &output);
        const auto position = output.find("Position: ");
        const auto size = output.find("Geometry: ");
        if (position == std::string::npos || size == std::string::npos) {
            return output;
        }
        const std::string where =
            output.substr(position + 10, output.find(' ', position + 10) - position - 10);
        return where + " " + output.substr(size + 10, output.find('\n', size) - size - 10);
    }

    // Draws into the whole window, as the renderer will: an unpainted window shows what
    // was on the screen before it.
    static void PaintXWindow(std::uint32_t color) {
        ASSERT_TRUE(testing::PaintXWindow(FindXWindow(), color));
    }

    // True when the screen shows the colour all over the rectangle and not just outside it.
    static ::testing::AssertionResult ScreenShows(std::uint32_t color, const IntRect& rect) {
        const auto image = XwdImage::CaptureScreen();
        if (!image) {
            return ::testing::AssertionFailure() << "xwd gave no picture of the screen";
        }
        for (int y = rect.top; y < rect.bottom; y += 7) {
            for (int x = rect.left; x < rect.right; x += 7) {
                if (image->Pixel(x, y) != color) {
                    return ::testing::AssertionFailure()
                           << "(" << x << ", " << y << ") is " << std::hex << image->Pixel(x, y);
                }
            }
        }
        const int outside[][2] = {{rect.left - 1, rect.top},
                                  {rect.right, rect.top},
                                  {rect.left, rect.top - 1},
                                  {rect.left, rect.bottom},
                                  {rect.right, rect.bottom}};
        for (const auto& point : outside) {
            const bool onScreen =
                point[0] >= 0 && point[0] < image->Width() && point[1] >= 0 && point[1] < image->Height();
            if (onScreen && image->Pixel(point[0], point[1]) == color) {
                return ::testing::AssertionFailure()
                       << "(" << point[0] << ", " << point[1] << ") outside shows it too";
            }
        }
        return ::testing::AssertionSuccess();
    }

    FixedGameTitle title_{"Ombrion Test"};
};

TEST_F(SdlWindowTest, TheGameWindowOpensGoesFullScreenAndBackAndTakesKeysAndClicks) {
    const RefCounterPtr<Window> window =
        Desktop::GetInstance()->CreateNewWindow(nullptr, kMode, false, false, kTitle);
    WindowEventRecorder events(*window);
    InputRecorder input;
    window->SetInputHandler(&input);
    ASSERT_TRUE(PumpUntil([&] { return events.Received("Paint"); }));
    EXPECT_EQ(XGeometry(), "240,222 800x600");
    PaintXWindow(kRed);
    EXPECT_TRUE(ScreenShows(kRed, kWindowed));
    // The single-instance check finds it by the class name of the game's title.
    EXPECT_EQ(impl::FindEngineWindow(), window->GetHandle());
    EXPECT_TRUE(std::filesystem::exists(runtimeFolder_.Path() / "KOLone-Window_Ombrion_Test.lock"));

    ASSERT_EQ(RunProgram({"xdotool", "windowfocus", "--sync", std::to_string(FindXWindow())}), 0);
    ASSERT_TRUE(PumpUntil([&] { return window->IsActive(); }));
    ASSERT_EQ(RunProgram({"xdotool", "key", "a"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return !input.MessagesOf(host::win::WM_KEYUP).empty(); }));
    const auto keys = input.MessagesOf(host::win::WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(host::win::ReadKeyLParam(keys[0].message.lParam).scanCode, 0x1E);
    EXPECT_TRUE(keys[0].windowActive);
    ASSERT_FALSE(input.MessagesOf(host::win::WM_CHAR).empty());
    EXPECT_EQ(input.MessagesOf(host::win::WM_CHAR)[0].message.wParam, host::win::WParam{u'a'});

    ASSERT_EQ(RunProgram({"xdotool", "mousemove", "340", "272", "click", "1"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return !input.MessagesOf(host::win::WM_LBUTTONUP).empty(); }));
    EXPECT_EQ(input.MessagesOf(host::win::WM_LBUTTONDOWN).at(0).message.lParam,
              host::win::MakeLParam(100, 50));

    // Full screen: the desktop's own mode, the 800x600 picture stretched over the screen.
    events.Clear();
    window->SetVideoMode(kMode, true);
    EXPECT_EQ(events.Events(),
              (std::vector<WindowEvent>{ModeChanged(kMode, true, false), Event("Resized 3")}));
    ASSERT_TRUE(PumpUntil([&] { return XGeometry() == "0,0 1280x1024"; })) << XGeometry();
    PaintXWindow(kBlue);
    EXPECT_TRUE(ScreenShows(kBlue, kScreen));
    ASSERT_EQ(RunProgram({"xdotool", "mousemove", "640", "512", "click", "1"}), 0);
    ASSERT_TRUE(PumpUntil([&] { return input.MessagesOf(host::win::WM_LBUTTONUP).size() == 2; }));
    EXPECT_EQ(input.MessagesOf(host::win::WM_LBUTTONDOWN).at(1).message.lParam,
              host::win::MakeLParam(400, 300));

    events.Clear();
    window->SetVideoMode(kMode, false);
    EXPECT_EQ(events.Events(),
              (std::vector<WindowEvent>{ModeChanged(kMode, false, false), Event("Resized 3")}));
    ASSERT_TRUE(PumpUntil([&] { return XGeometry() == "240,222 800x600"; })) << XGeometry();
    PaintXWindow(kRed);
    EXPECT_TRUE(ScreenShows(kRed, kWindowed));
    EXPECT_EQ(window->GetTitle(), kTitle);
    window->SetInputHandler(nullptr);
}

}  // namespace
}  // namespace kol
