/*
 * Runs the SDL driver against a private X server and checks the Windows-like API end to end. It
 * covers the screen as one monitor with its display modes, keys, clicks and focus as messages,
 * full-screen switching, OpenGL flags, the pointer and its shown cursor, signals and lost windows
 * as close requests, and the message box without a display. The SdlDesktop fixture starts the
 * server, points XDG_RUNTIME_DIR at a temporary folder, starts the driver and registers one class
 * whose procedure is MessageRecorder's. Each test then reads what its windows were sent from
 * recorder_. Outside input comes from xdotool or a second X client, and tests pump messages until
 * the expected ones arrive.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/base/testing/ProgramRunner.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "host/win/Cursor.h"
#include "host/win/Desktop.h"
#include "host/win/MessageBox.h"
#include "host/win/MessagePump.h"
#include "host/win/Messages.h"
#include "host/win/Monitor.h"
#include "host/win/SdlDriver.h"
#include "host/win/SdlWindow.h"
#include "host/win/Window.h"
#include "host/win/testing/ChildProcess.h"
#include "host/win/testing/OtherXClient.h"
#include "host/win/tests/MessageRecorder.h"
#include "host/win/tests/ShownCursor.h"

namespace host::win {
namespace {

using kol::testing::RunProgram;
using kol::testing::TemporaryFolder;
using testing::DispatchAll;
using testing::MessageRecorder;
using testing::PrivateXServer;
using testing::RecordedMessage;

constexpr const char* kClass = "KOLone-Window_Sdl_Test";
// This is the private X server's screen in pixels, which the monitor, display mode and full-screen
// tests expect.
constexpr kol::IntRect kScreen{0, 0, 1280, 1024};

class SdlDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server_.Start()) {
            // When the server does not start, Start has already reported a skip or failure, and
            // the driver is never started; TearDown checks for that.
            return;
        }
        // The windows' classes are registered for the single-instance lookup in a folder of this test.
        environment_.Set("XDG_RUNTIME_DIR", runtimeFolder_.Path().c_str());
        // The driver starts only after XDG_RUNTIME_DIR points at this test's folder, where the
        // class lock files are then found.
        StartDriver(MakeSdlDriver());
        ASSERT_TRUE(RegisterClass(kClass, MessageRecorder::Procedure));
    }

    void TearDown() override {
        // TearDown runs before the members are destroyed, so the driver stops while the server is
        // still up. A test that already stopped the driver is left alone.
        if (IsDriverStarted()) {
            StopDriver();
        }
    }

    // Pumps and dispatches messages until the condition holds; false after five seconds.
    bool PumpUntil(const std::function<bool()>& condition) {
        // The condition is checked after each round of dispatching, with a 10 ms pause between
        // rounds, until five seconds have passed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            DispatchAll();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    bool PumpUntilReceived(std::uint32_t message, std::size_t count = 1) {
        // Returns true once at least count messages of that code have been recorded since the last
        // Clear.
        return PumpUntil([this, message, count] { return recorder_.MessagesOf(message).size() >= count; });
    }

    // A shown captioned window whose client area is (100, 100, 900, 700), once it is on the screen.
    WindowHandle ShowWindowWithTitle(const std::string& title) {
        kol::IntRect rect{100, 100, 900, 700};
        // AdjustWindowRect grows the client rectangle into the outer one for the captioned style,
        // so the client area lands on (100, 100, 900, 700).
        AdjustWindowRect(rect, WindowStyle::Captioned);
        const WindowHandle window = CreateWindow(kClass, title, WindowStyle::Captioned, rect, nullptr);
        ShowWindow(window, SW_SHOW);
        // The first WM_PAINT is taken as the sign that the window is on the screen.
        EXPECT_TRUE(PumpUntilReceived(WM_PAINT));
        return window;
    }

    // The window's size as the X server knows it, from xdotool.
    std::string XGeometry(const std::string& title) {
        std::string output;
        // The title is anchored with ^ and $ so only the exact title matches, and %1 is the first
        // window found.
        RunProgram({"xdotool", "search", "--name", "^" + title + "$", "getwindowgeometry", "%1"}, &output);
        const auto start = output.find("Geometry: ");
        // xdotool prints a line such as "Geometry: 800x600", so the 10-character label is skipped
        // and the rest of the line kept. Without the label the whole output is returned, so a
        // failed comparison shows it; without a newline the rest of the output is kept.
        return start == std::string::npos ? output
                                          : output.substr(start + 10, output.find('\n', start) - start - 10);
    }

    static bool IsSize(const RecordedMessage& message, int width, int height) {
        // A restore-type WM_SIZE packs the client width and height into lParam the same way as
        // mouse coordinates.
        return message.wParam == SIZE_RESTORED && message.lParam == MakeLParam(width, height);
    }

    bool ReceivedSize(int width, int height) const {
        for (const RecordedMessage& message : recorder_.MessagesOf(WM_SIZE)) {
            if (IsSize(message, width, height)) {
                return true;
            }
        }
        return false;
    }

    // The loss of a window is a close request: the process goes on, and the
    // requests still made on the lost window, its destruction and the driver's
    // end print no X error. allLost: every window is lost, not only the one
    // taken away.
    void ExpectLossAsksToClose(bool (*takeAway)(SDL_Window*), bool allLost) {
        const WindowHandle taken = ShowWindowWithTitle("host-win taken away");
        const WindowHandle other = ShowWindowWithTitle("host-win beside it");
        recorder_.Clear();
        // Answering WM_CLOSE with 0 keeps it from reaching DefWindowProc, so both windows live on
        // for the calls that follow.
        recorder_.SetHandler([](const RecordedMessage& message) -> std::optional<LResult> {
            return message.message == WM_CLOSE ? std::optional<LResult>(0) : std::nullopt;
        });
        ::testing::internal::CaptureStderr();
        // Standard error is captured from the loss until after StopDriver, so any X error printed
        // in between fails the final check.
        ASSERT_TRUE(takeAway(GetSdlWindow(taken)));
        EXPECT_TRUE(PumpUntilReceived(WM_CLOSE, allLost ? 2 : 1));

        const std::vector<std::uint8_t> pixels(4 * 8 * 8, 0x80);
        // The frame is 8 by 8 pixels of 4 bytes each, with a pitch of 32 bytes. Presenting it to
        // the lost window must report failure.
        EXPECT_FALSE(PresentWindowFrame(taken, PixelFrame{pixels.data(), 8, 8, 4 * 8}, {}));
        SetWindowText(taken, "host-win taken away, renamed");
        ShowWindow(taken, SW_HIDE);
        // Each of these calls still goes to the lost window and must print nothing.
        ShowWindow(taken, SW_SHOW);
        // Whatever the server still has to say comes in while the windows live on.
        DispatchAll();
        // Sorting both lists makes the comparison independent of the order in which the close
        // requests arrived.
        std::vector<WindowHandle> closed;
        for (const RecordedMessage& message : recorder_.MessagesOf(WM_CLOSE)) {
            closed.push_back(message.window);
        }
        std::sort(closed.begin(), closed.end());
        std::vector<WindowHandle> expected{taken};
        if (allLost) {
            expected.push_back(other);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(closed, expected);

        EXPECT_TRUE(DestroyWindow(taken));
        EXPECT_TRUE(DestroyWindow(other));
        // Stopping the driver here leaves TearDown nothing to do.
        StopDriver();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }

    PrivateXServer server_;
    TemporaryFolder runtimeFolder_;
    kol::testing::ScopedEnvironment environment_;
    MessageRecorder recorder_;
};

TEST_F(SdlDesktop, TheXScreenIsOneMonitorWithItsModeInThirtyTwoColourBits) {
    const std::vector<MonitorHandle> monitors = EnumDisplayMonitors();
    ASSERT_EQ(monitors.size(), 1u);
    MonitorInfo info;
    ASSERT_TRUE(GetMonitorInfo(monitors[0], info));
    // The monitor and work areas are both the whole screen, with nothing taking space from the
    // work area.
    EXPECT_EQ(info.monitor, kScreen);
    EXPECT_EQ(info.work, kScreen);
    EXPECT_TRUE(info.primary);
    EXPECT_FALSE(info.device.empty());
    // A point far outside the screen falls to the nearest monitor, which is the only one.
    EXPECT_EQ(MonitorFromPoint(Point{5000, 5000}, MONITOR_DEFAULTTONEAREST), monitors[0]);

    DisplayMode mode;
    ASSERT_TRUE(EnumDisplaySettings(info.device, ENUM_CURRENT_SETTINGS, mode));
    EXPECT_EQ(mode.width, 1280);
    EXPECT_EQ(mode.height, 1024);
    EXPECT_EQ(mode.bitsPerPixel, 32);
    // Mode index 0, the first listed mode, also has 32 bits per pixel.
    ASSERT_TRUE(EnumDisplaySettings(info.device, 0, mode));
    EXPECT_EQ(mode.bitsPerPixel, 32);
}

TEST_F(SdlDesktop, AWindowReceivesKeysAndAClickSentToTheXServer) {
    const std::string title = "host-win input test";
    const WindowHandle window = ShowWindowWithTitle(title);
    kol::IntRect client;
    ASSERT_TRUE(GetClientRect(window, client));
    // The client area is 800x600 because ShowWindowWithTitle asked for (100, 100, 900, 700).
    EXPECT_EQ(client, (kol::IntRect{0, 0, 800, 600}));

    // With --sync, xdotool waits until the window exists and until focus has moved, before the
    // messages are pumped.
    ASSERT_EQ(RunProgram({"xdotool", "search", "--sync", "--name", "^" + title + "$", "windowfocus", "--sync",
                          "%1"}),
              0);
    ASSERT_TRUE(PumpUntilReceived(WM_SETFOCUS));
    const auto activations = recorder_.MessagesOf(WM_ACTIVATE);
    ASSERT_FALSE(activations.empty());
    // The last activation message made the window active.
    EXPECT_EQ(LowWord(activations.back().wParam), WA_ACTIVE);

    ASSERT_EQ(RunProgram({"xdotool", "key", "a", "KP_Enter"}), 0);
    ASSERT_TRUE(PumpUntilReceived(WM_KEYUP, 2));
    const auto downs = recorder_.MessagesOf(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    // The "a" key arrives as virtual key 'A' with scan code 0x1E. Keypad Enter arrives as
    // VK_RETURN with the extended bit set, packed as MessagesTest expects.
    EXPECT_EQ(downs[0].wParam, static_cast<WParam>('A'));
    EXPECT_EQ(static_cast<std::uint32_t>(downs[0].lParam), 0x001E0001u);
    EXPECT_EQ(downs[1].wParam, static_cast<WParam>(VK_RETURN));
    EXPECT_EQ(static_cast<std::uint32_t>(downs[1].lParam), 0x011C0001u);
    const auto ups = recorder_.MessagesOf(WM_KEYUP);
    // The key-up has both the previous-state and release bits set.
    EXPECT_EQ(static_cast<std::uint32_t>(ups[0].lParam), 0xC01E0001u);
    const auto characters = recorder_.MessagesOf(WM_CHAR);
    ASSERT_FALSE(characters.empty());
    // The character message carries the lower-case letter as it was typed.
    EXPECT_EQ(characters[0].wParam, static_cast<WParam>(u'a'));

    Point point{20, 30};
    // Client point (20, 30) is converted to screen coordinates for xdotool, and the messages must
    // report it back in client coordinates.
    ASSERT_TRUE(ClientToScreen(window, point));
    ASSERT_EQ(
        RunProgram({"xdotool", "mousemove", std::to_string(point.x), std::to_string(point.y), "click", "1"}),
        0);
    ASSERT_TRUE(PumpUntilReceived(WM_LBUTTONUP));
    const auto presses = recorder_.MessagesOf(WM_LBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].lParam, MakeLParam(20, 30));
    // The left-button flag is set in the press and clear in the release.
    EXPECT_EQ(presses[0].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(recorder_.MessagesOf(WM_LBUTTONUP)[0].wParam & MK_LBUTTON, 0u);
    EXPECT_EQ(recorder_.MessagesOf(WM_MOUSEMOVE).back().lParam, MakeLParam(20, 30));
    const auto cursorRequests = recorder_.MessagesOf(WM_SETCURSOR);
    ASSERT_FALSE(cursorRequests.empty());
    // The low word of WM_SETCURSOR's lParam is the hit-test result, here the client area.
    EXPECT_EQ(static_cast<LResult>(LowWord(cursorRequests[0].lParam)), HTCLIENT);
}

TEST_F(SdlDesktop, AWindowGoesFullScreenInTheDesktopsModeAndBack) {
    const std::string title = "host-win full-screen test";
    const WindowHandle window = ShowWindowWithTitle(title);
    // The X server sees the 800x600 client area.
    EXPECT_EQ(XGeometry(title), "800x600");

    ASSERT_TRUE(SetWindowStyle(window, WindowStyle::FullScreen));
    ASSERT_TRUE(PumpUntil([this] { return ReceivedSize(1280, 1024); }));
    kol::IntRect rect;
    ASSERT_TRUE(GetWindowRect(window, rect));
    // In full screen, the window rectangle is exactly the screen.
    EXPECT_EQ(rect, kScreen);
    EXPECT_EQ(XGeometry(title), "1280x1024");
    ASSERT_TRUE(ClipCursor(&kScreen));

    ASSERT_EQ(RunProgram({"xdotool", "mousemove", "1000", "900", "click", "1"}), 0);
    ASSERT_TRUE(PumpUntilReceived(WM_LBUTTONDOWN));
    // The window covers the screen from (0, 0), so screen and client coordinates coincide and the
    // click at (1000, 900) is reported there.
    EXPECT_EQ(recorder_.MessagesOf(WM_LBUTTONDOWN)[0].lParam, MakeLParam(1000, 900));
    ASSERT_TRUE(ClipCursor(nullptr));

    // Clearing first keeps WM_SIZE messages recorded so far from satisfying the 800x600 wait.
    recorder_.Clear();
    ASSERT_TRUE(SetWindowStyle(window, WindowStyle::Captioned));
    kol::IntRect windowed{100, 100, 900, 700};
    AdjustWindowRect(windowed, WindowStyle::Captioned);
    ASSERT_TRUE(SetWindowPos(window, windowed));
    ASSERT_TRUE(PumpUntil([this] { return ReceivedSize(800, 600); }));
    EXPECT_EQ(XGeometry(title), "800x600");
    kol::IntRect client;
    GetClientRect(window, client);
    EXPECT_EQ(client, (kol::IntRect{0, 0, 800, 600}));
    // Switching back does not leave the window minimised.
    EXPECT_FALSE(IsIconic(window));
}

TEST_F(SdlDesktop, AWindowMadeFullScreenCoversTheScreenOnceShown) {
    const std::string title = "host-win made full screen";
    // The given rectangle is small, yet a full-screen window must cover the whole screen once
    // shown.
    const WindowHandle window =
        CreateWindow(kClass, title, WindowStyle::FullScreen, kol::IntRect{10, 10, 20, 20}, nullptr);
    ASSERT_NE(window, kNoWindow);
    ShowWindow(window, SW_SHOW);
    ASSERT_TRUE(PumpUntilReceived(WM_PAINT));
    EXPECT_EQ(XGeometry(title), "1280x1024");
    kol::IntRect client;
    GetClientRect(window, client);
    EXPECT_EQ(client, kScreen);
    EXPECT_EQ(FindWindow(kClass), window);
    // The class's lock is a file named after the class with ".lock", in the runtime folder.
    EXPECT_TRUE(std::filesystem::exists(runtimeFolder_.Path() / (std::string(kClass) + ".lock")));
}

// Only a window that OpenGL will draw into is made an OpenGL window (which loads the OpenGL
// driver); one that shows frames drawn in memory is a plain window, in either style.
TEST_F(SdlDesktop, AWindowIsAnOpenGLWindowOnlyWhenMadeForOpenGL) {
    struct Case {
        WindowStyle style;
        WindowGraphics graphics;
        bool openGL;
    };
    const Case cases[] = {
        {WindowStyle::Captioned, WindowGraphics::OpenGL, true},
        {WindowStyle::Captioned, WindowGraphics::Frames, false},
        {WindowStyle::FullScreen, WindowGraphics::OpenGL, true},
        {WindowStyle::FullScreen, WindowGraphics::Frames, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.style == WindowStyle::FullScreen ? "full screen" : "captioned") +
                     ", for " + (test.graphics == WindowGraphics::OpenGL ? "OpenGL" : "frames"));
        const WindowHandle window = CreateWindow(kClass, "host-win graphics", test.style,
                                                 kol::IntRect{100, 100, 420, 340}, nullptr, test.graphics);
        ASSERT_NE(window, kNoWindow);
        SDL_Window* sdlWindow = GetSdlWindow(window);
        ASSERT_NE(sdlWindow, nullptr);
        // SDL_WINDOW_OPENGL must be set only for windows made with WindowGraphics::OpenGL,
        // whatever the style.
        EXPECT_EQ((SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL) != 0, test.openGL);
        EXPECT_TRUE(DestroyWindow(window));
    }
}

TEST_F(SdlDesktop, ThePointerMovesWhereItIsPut) {
    ASSERT_TRUE(SetCursorPos(Point{300, 400}));
    Point point;
    ASSERT_TRUE(GetCursorPos(point));
    EXPECT_EQ(point, (Point{300, 400}));
    // SetCursor returns the cursor it replaced: the arrow at first, then kNoCursor after the first
    // call.
    EXPECT_EQ(SetCursor(kNoCursor), LoadArrowCursor());
    EXPECT_EQ(SetCursor(LoadArrowCursor()), kNoCursor);
}

TEST_F(SdlDesktop, TheWaitCursorStandsOverTheWindowsUntilTheArrowComesBack) {
    ShowWindowWithTitle("host-win wait cursor");
    // The pointer is put at (500, 400), over the client area, so the cursor set for the window is
    // the one shown.
    ASSERT_TRUE(SetCursorPos(Point{500, 400}));
    SetCursor(LoadArrowCursor());
    std::vector<unsigned long> arrow;
    // The arrow's image may take a few rounds to appear; an empty image means none could be read
    // yet.
    ASSERT_TRUE(PumpUntil([&arrow] {
        arrow = testing::ReadShownCursorImage();
        return !arrow.empty();
    }));

    EXPECT_EQ(SetCursor(LoadWaitCursor()), LoadArrowCursor());
    std::vector<unsigned long> wait;
    EXPECT_TRUE(PumpUntil([&] {
        wait = testing::ReadShownCursorImage();
        // The wait cursor counts as shown once its image can be read and differs from the arrow's.
        return !wait.empty() && wait != arrow;
    }));

    EXPECT_EQ(SetCursor(LoadArrowCursor()), LoadWaitCursor());
    // Setting the arrow again must bring back the same image that was read first.
    EXPECT_TRUE(PumpUntil([&arrow] { return testing::ReadShownCursorImage() == arrow; }));
}

TEST_F(SdlDesktop, SigtermAndSigintAskEveryWindowToClose) {
    const WindowHandle first = ShowWindowWithTitle("host-win first closed by a signal");
    const WindowHandle second = ShowWindowWithTitle("host-win second closed by a signal");
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        struct sigaction current {};
        // The current disposition is read without being changed.
        ASSERT_EQ(sigaction(signalNumber, nullptr, &current), 0);
        // Under the default action the signal would end this program instead.
        ASSERT_NE(current.sa_handler, SIG_DFL);
        ASSERT_NE(current.sa_handler, SIG_IGN);
        recorder_.Clear();
        // Both windows answer the close request themselves, so that they stay.
        recorder_.SetHandler([](const RecordedMessage& message) -> std::optional<LResult> {
            return message.message == WM_CLOSE ? std::optional<LResult>(0) : std::nullopt;
        });
        // raise delivers the signal to this process, and the installed handler must turn it into
        // WM_CLOSE for both windows.
        ASSERT_EQ(raise(signalNumber), 0);
        ASSERT_TRUE(PumpUntilReceived(WM_CLOSE, 2));
        std::vector<WindowHandle> closed;
        for (const RecordedMessage& message : recorder_.MessagesOf(WM_CLOSE)) {
            closed.push_back(message.window);
        }
        std::sort(closed.begin(), closed.end());
        std::vector<WindowHandle> expected{first, second};
        std::sort(expected.begin(), expected.end());
        // Each window gets exactly one close request, in either order.
        EXPECT_EQ(closed, expected);
    }
}

TEST_F(SdlDesktop, AWindowAnotherClientDestroysIsAskedToCloseAndTheProgramGoesOn) {
    // Destroying one window from outside loses only that window.
    ExpectLossAsksToClose(testing::DestroyFromAnotherClient, false);
}

TEST_F(SdlDesktop, AKilledConnectionAsksEveryWindowToCloseAndTheProgramGoesOn) {
    // Killing this process's X connection loses every window at once.
    ExpectLossAsksToClose(testing::KillClientFromAnotherClient, true);
}

TEST(SdlMessageBox, WithoutADisplayOrOnCiTheTextGoesToStandardErrorAndTheLog) {
    struct Environment {
        const char* ci;
        const char* display;
    };
    // One case has CI set even though a display is named; the other has no display at all.
    // WAYLAND_DISPLAY is cleared in both.
    const Environment cases[] = {{"true", ":0"}, {nullptr, nullptr}};
    kol::testing::ScopedEnvironment environment;
    for (const Environment& item : cases) {
        environment.Set("CI", item.ci);
        environment.Set("DISPLAY", item.display);
        environment.Set("WAYLAND_DISPLAY", nullptr);
        kol::testing::CapturingLogBackend log;
        ::testing::internal::CaptureStderr();
        // This test runs without the fixture, server or driver, and with no box to click the call
        // must answer IDOK.
        EXPECT_EQ(MessageBox(kNoWindow, "Failed to create system window.", "KOL1 Exception",
                             MB_TASKMODAL | MB_ICONERROR),
                  IDOK);
        // Standard error gets the caption, a colon and the text on one line, and the log gets one
        // entry holding the text.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "KOL1 Exception: Failed to create system window.\n");
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_NE(log.Entries()[0].message.find("Failed to create system window."), std::string::npos);
    }
}

}  // namespace
}  // namespace host::win
