/*
 * Tests the desktop API on FakeDriver. The fixture gives the fake two monitors side by side, a
 * primary 1920x1080 and a shorter 1280x1024 to its right. It also sets fixed frame extents, starts
 * the driver and registers a class whose procedure feeds the MessageRecorder. Each test calls the
 * free functions and then checks both the messages the recorder saw and the state the fake keeps:
 * windows, cursor, monitors, message boxes. TearDown stops the driver, because only one driver may
 * run at a time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <thread>

#include "engine/core/base/Exception.h"
#include "host/win/Cursor.h"
#include "host/win/Desktop.h"
#include "host/win/FakeDriver.h"
#include "host/win/MessageBox.h"
#include "host/win/MessagePump.h"
#include "host/win/Messages.h"
#include "host/win/Monitor.h"
#include "host/win/Window.h"
#include "host/win/tests/MessageRecorder.h"

namespace host::win {
namespace {

using testing::DispatchAll;
using testing::MessageRecorder;
using testing::RecordedMessage;

constexpr const char* kClass = "KOLone-Window_Test";
constexpr std::uint32_t kUserMessage = 0x0400;
// Left, top, right and bottom frame widths. A captioned window's outer rectangle is its client
// area grown by 4 on three sides and 24 on top.
constexpr FrameExtents kFrame{4, 24, 4, 4};
constexpr kol::IntRect kPrimaryBounds{0, 0, 1920, 1080};
// The work area is 40 shorter than the primary monitor's bounds.
constexpr kol::IntRect kPrimaryWork{0, 0, 1920, 1040};
// The right monitor starts where the primary ends and is 56 shorter.
constexpr kol::IntRect kRightBounds{1920, 0, 3200, 1024};
constexpr DisplayMode kPrimaryDesktopMode{1920, 1080, 32, 60};

class FakeDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        auto driver = std::make_unique<FakeDriver>();
        fake_ = driver.get();
        // The primary lists four modes, the last of them its current desktop mode.
        primary_ = fake_->AddMonitor(
            {"Primary",
             kPrimaryBounds,
             kPrimaryWork,
             {{800, 600, 16, 60}, {1024, 768, 32, 60}, {1024, 768, 32, 75}, kPrimaryDesktopMode},
             kPrimaryDesktopMode});
        right_ = fake_->AddMonitor(
            {"Right", kRightBounds, kRightBounds, {{1280, 1024, 32, 60}}, {1280, 1024, 32, 60}});
        // Frame extents must be set before the driver is handed over and the fake is reached only
        // through fake_.
        fake_->SetFrameExtents(kFrame);
        StartDriver(std::move(driver));
        // Registration needs a running driver; without one it fails.
        ASSERT_TRUE(RegisterClass(kClass, MessageRecorder::Procedure));
    }

    void TearDown() override { StopDriver(); }

    // A captioned window whose client area is (100, 100, 900, 700).
    WindowHandle MakeWindow() {
        // Adding the frame back: 96 + 4 = 100 and 76 + 24 = 100 on the left and top, and 904 - 4 =
        // 900 and 704 - 4 = 700 on the right and bottom, so the client area is (100, 100, 900,
        // 700).
        const WindowHandle window =
            CreateWindow(kClass, "Test", WindowStyle::Captioned, kol::IntRect{96, 76, 904, 704}, nullptr);
        // Creation messages are dropped so each test sees only its own.
        recorder_.Clear();
        return window;
    }

    MessageRecorder recorder_;
    FakeDriver* fake_ = nullptr;
    MonitorHandle primary_;
    MonitorHandle right_;
};

TEST_F(FakeDesktop, CreateWindowSendsNcCreateFirstWithTheCreationParameter) {
    int marker = 0;
    // Storing the CreateParams parameter during WM_NCCREATE only works if that message comes first
    // and carries the creation parameter in lParam.
    recorder_.SetHandler([](const RecordedMessage& message) -> std::optional<LResult> {
        if (message.message == WM_NCCREATE) {
            SetWindowUserData(message.window, reinterpret_cast<const CreateParams*>(message.lParam)->param);
        }
        return std::nullopt;
    });
    const WindowHandle window =
        CreateWindow(kClass, "Blue Lagoon", WindowStyle::Captioned, kol::IntRect{0, 0, 640, 480}, &marker);

    ASSERT_NE(window, kNoWindow);
    ASSERT_FALSE(recorder_.Messages().empty());
    EXPECT_EQ(recorder_.Messages().front().message, WM_NCCREATE);
    EXPECT_EQ(GetWindowUserData(window), &marker);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(GetWindowText(window), "Blue Lagoon");
    EXPECT_EQ(fake_->GetWindow(window)->title, "Blue Lagoon");
    // A new window starts hidden.
    EXPECT_FALSE(fake_->GetWindow(window)->state.visible);
}

TEST_F(FakeDesktop, ARefusedNcCreateGivesNoWindowAndEndsWithNcDestroy) {
    recorder_.SetHandler([](const RecordedMessage& message) -> std::optional<LResult> {
        // Answering 0 to WM_NCCREATE refuses the creation.
        return message.message == WM_NCCREATE ? std::optional<LResult>(0) : std::nullopt;
    });
    EXPECT_EQ(CreateWindow(kClass, "", WindowStyle::Captioned, kol::IntRect{0, 0, 640, 480}, nullptr),
              kNoWindow);
    EXPECT_EQ(recorder_.Codes(), (std::vector<std::uint32_t>{WM_NCCREATE, WM_NCDESTROY}));
    // The handle the refused window was given is unknown to the fake.
    EXPECT_EQ(fake_->GetWindow(recorder_.Messages().front().window), std::nullopt);
}

TEST_F(FakeDesktop, DestroyWindowSendsNcDestroyLastAndTheHandleGoes) {
    const WindowHandle window = MakeWindow();
    // This message is still queued when the window goes.
    ASSERT_TRUE(PostMessage(window, kUserMessage, 1, 2));

    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(recorder_.Codes(), std::vector<std::uint32_t>{WM_NCDESTROY});
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(fake_->GetWindow(window), std::nullopt);
    EXPECT_FALSE(DestroyWindow(window));
    // Sending to a dead handle answers 0 without reaching any procedure.
    EXPECT_EQ(SendMessage(window, kUserMessage, 0, 0), 0);
    DispatchAll();  // the message posted before reaches nobody
    EXPECT_EQ(recorder_.Codes(), std::vector<std::uint32_t>{WM_NCDESTROY});
}

TEST_F(FakeDesktop, AClassRegistersOnceAndStaysWhileItHasWindows) {
    // A duplicate name, an empty name and a null procedure are each refused.
    EXPECT_FALSE(RegisterClass(kClass, MessageRecorder::Procedure));
    EXPECT_FALSE(RegisterClass("", MessageRecorder::Procedure));
    EXPECT_FALSE(RegisterClass("NoProcedure", nullptr));
    EXPECT_EQ(CreateWindow("Unknown", "", WindowStyle::Captioned, kol::IntRect{0, 0, 10, 10}, nullptr),
              kNoWindow);

    const WindowHandle window = MakeWindow();
    // A class cannot be removed while a window of it exists.
    EXPECT_FALSE(UnregisterClass(kClass));
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClass(kClass));
    EXPECT_FALSE(UnregisterClass(kClass));
}

// QueueSentMessage puts sent messages in the same queue as posted ones. PeekMessage delivers the
// sent ones it passes and returns only posted ones. The second peek delivers WM_SETFOCUS before
// returning WM_CHAR, and the third delivers WM_KILLFOCUS and returns false.
TEST_F(FakeDesktop, SentAndPostedMessagesArriveInQueueOrderAndOnlyPostedOnesAreReturned) {
    const WindowHandle window = MakeWindow();
    PostMessage(window, WM_KEYDOWN, 'A', 1);
    QueueSentMessage(window, WM_SETFOCUS, 0, 0);
    PostMessage(window, WM_CHAR, 'a', 1);
    QueueSentMessage(window, WM_KILLFOCUS, 0, 0);

    Message message;
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message, (Message{window, WM_KEYDOWN, 'A', 1}));
    DispatchMessage(message);
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message.message, WM_CHAR);
    DispatchMessage(message);
    EXPECT_FALSE(PeekMessage(message));

    EXPECT_EQ(recorder_.Codes(),
              (std::vector<std::uint32_t>{WM_KEYDOWN, WM_SETFOCUS, WM_CHAR, WM_KILLFOCUS}));
}

TEST_F(FakeDesktop, APositionChangeReportsTheNewSizeThroughTheDefaultProcedure) {
    // The second state flag marks minimized and the third maximized, as the size kinds expected
    // show.
    const struct {
        std::uint32_t flags;
        WindowState state;
        std::vector<std::uint32_t> codes;
        WParam sizeKind;
        LParam size;
    } cases[] = {
        {SWP_NOMOVE,
         {true, false, false},
         {WM_WINDOWPOSCHANGED, WM_SIZE},
         SIZE_RESTORED,
         MakeLParam(800, 600)},
        {SWP_FRAMECHANGED,
         {true, false, true},
         {WM_WINDOWPOSCHANGED, WM_SIZE},
         SIZE_MAXIMIZED,
         MakeLParam(800, 600)},
        {SWP_FRAMECHANGED, {true, true, false}, {WM_WINDOWPOSCHANGED, WM_SIZE}, SIZE_MINIMIZED, 0},
        {SWP_NOSIZE, {true, false, false}, {WM_WINDOWPOSCHANGED}, 0, 0},
    };
    // Each case uses a fresh window. A 808x628 window minus the 8 by 28 frame gives a client size
    // of 800x600, and minimized reports 0. With SWP_NOSIZE the default procedure sends no WM_SIZE.
    for (const auto& item : cases) {
        const WindowHandle window = MakeWindow();
        fake_->SetWindowState(window, item.state);
        QueueSentMessage(window, WM_WINDOWPOSCHANGED, 0, 0, WindowPos{window, 96, 76, 808, 628, item.flags});
        DispatchAll();

        EXPECT_EQ(recorder_.Codes(), item.codes) << item.flags;
        ASSERT_TRUE(recorder_.Messages().front().windowPos.has_value());
        EXPECT_EQ(recorder_.Messages().front().windowPos->flags, item.flags);
        EXPECT_EQ(recorder_.Messages().front().windowPos->cx, 808);
        if (item.codes.size() == 2) {
            EXPECT_EQ(recorder_.Messages()[1].wParam, item.sizeKind);
            EXPECT_EQ(recorder_.Messages()[1].lParam, item.size);
        }
        DestroyWindow(window);
    }
}

// WM_PAINT is synthesized only when no posted message waits, and keeps coming until the window is
// validated.
TEST_F(FakeDesktop, AShownWindowGetsPaintWhenTheQueueIsEmptyUntilItIsValidated) {
    const WindowHandle window = MakeWindow();
    // ShowWindow answers false because the window was hidden before.
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    PostMessage(window, kUserMessage, 0, 0);

    Message message;
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message.message, kUserMessage);
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message, (Message{window, WM_PAINT, 0, 0}));
    ASSERT_TRUE(PeekMessage(message));
    EXPECT_EQ(message.message, WM_PAINT);
    ValidateRect(window);
    EXPECT_FALSE(PeekMessage(message));

    InvalidateRect(window);
    ASSERT_TRUE(PeekMessage(message));
    DispatchMessage(message);  // the default procedure validates
    EXPECT_FALSE(PeekMessage(message));
}

// The poster sleeps first so that GetMessage is already waiting when the messages arrive.
TEST_F(FakeDesktop, GetMessageWaitsForAMessageFromAnotherThreadAndAnswersZeroForQuit) {
    const WindowHandle window = MakeWindow();
    std::thread poster([window] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        PostMessage(window, kUserMessage, 5, 0);
        PostMessage(window, WM_QUIT, 7, 0);
    });
    Message message;
    EXPECT_EQ(GetMessage(message), 1);
    EXPECT_EQ(message, (Message{window, kUserMessage, 5, 0}));
    // WM_QUIT ends the loop: GetMessage answers 0 and keeps the quit code in wParam.
    EXPECT_EQ(GetMessage(message), 0);
    EXPECT_EQ(message.wParam, 7u);
    poster.join();

    // A quit posted to no window also reaches the thread's queue.
    PostMessage(kNoWindow, WM_QUIT, 0, 0);
    EXPECT_EQ(GetMessage(message), 0);
    EXPECT_EQ(message.window, kNoWindow);
}

// A send from another thread answers 0 without reaching the procedure, while the same send from
// this thread gets HTCLIENT for a point inside the client area.
TEST_F(FakeDesktop, AnotherThreadCannotSendToAWindow) {
    const WindowHandle window = MakeWindow();
    LResult answer = -1;
    std::thread sender(
        [&answer, window] { answer = SendMessage(window, WM_NCHITTEST, 0, MakeLParam(300, 300)); });
    sender.join();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(SendMessage(window, WM_NCHITTEST, 0, MakeLParam(300, 300)), HTCLIENT);
}

// The button state comes from the MK_ bits of the last mouse message read. It is 0 before any
// message is read, a key message leaves it alone, and MK_SHIFT is dropped. The four reads give
// right, right, left and right, then left.
TEST_F(FakeDesktop, MouseButtonStateIsThatOfTheLastMouseMessageRead) {
    const WindowHandle window = MakeWindow();
    PostMessage(window, WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, MakeLParam(5, 5));
    PostMessage(window, WM_KEYDOWN, VK_SHIFT, 1);
    PostMessage(window, WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MakeLParam(5, 5));
    PostMessage(window, WM_RBUTTONUP, MK_LBUTTON, MakeLParam(5, 5));

    EXPECT_EQ(GetMouseButtonState(), 0u);
    const unsigned expected[] = {MK_RBUTTON, MK_RBUTTON, MK_LBUTTON | MK_RBUTTON, MK_LBUTTON};
    for (const unsigned buttons : expected) {
        Message message;
        ASSERT_TRUE(PeekMessage(message));
        EXPECT_EQ(GetMouseButtonState(), buttons) << message.message;
    }
}

// Plain F4 as WM_KEYDOWN leaves the window alone. F4 as WM_SYSKEYDOWN turns into WM_SYSCOMMAND
// with SC_CLOSE, then WM_CLOSE, which destroys the window by default.
TEST_F(FakeDesktop, AltF4BecomesTheCloseCommandAndCloseDestroysTheWindowByDefault) {
    const WindowHandle plainF4 = MakeWindow();
    PostMessage(plainF4, WM_KEYDOWN, VK_F4, MakeKeyLParam(KeyParams{0x3E, false, false, false, false}));
    DispatchAll();
    EXPECT_TRUE(IsWindow(plainF4));

    const WindowHandle window = MakeWindow();
    PostMessage(window, WM_SYSKEYDOWN, VK_F4, MakeKeyLParam(KeyParams{0x3E, false, true, false, false}));
    DispatchAll();
    EXPECT_EQ(recorder_.Codes(),
              (std::vector<std::uint32_t>{WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_NCDESTROY}));
    EXPECT_EQ(recorder_.Messages()[1].wParam, SC_CLOSE);
    EXPECT_FALSE(IsWindow(window));
}

// The client area spans x 100 to 899 and y 100 to 699. (500, 90) lies in the caption and (900,
// 300) just past the right edge; neither gets HTCLIENT.
TEST_F(FakeDesktop, HitTestAnswersClientInsideTheClientAreaOnly) {
    const WindowHandle window = MakeWindow();
    const struct {
        Point point;
        LResult answer;
    } cases[] = {
        {{100, 100}, HTCLIENT},  {{899, 699}, HTCLIENT}, {{500, 90}, HTNOWHERE},
        {{900, 300}, HTNOWHERE}, {{50, 300}, HTNOWHERE},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(SendMessage(window, WM_NCHITTEST, 0, MakeLParam(item.point.x, item.point.y)), item.answer)
            << item.point.x << "," << item.point.y;
    }
}

// TrackMouseLeave posts nothing while the pointer is over the window. Any number of leave notices
// give one WM_MOUSELEAVE per request. A request made while the pointer is already outside, at x
// 2000, posts at once.
TEST_F(FakeDesktop, MouseLeaveIsPostedOncePerRequest) {
    const WindowHandle window = MakeWindow();
    fake_->MovePointer(Point{300, 300});
    EXPECT_TRUE(TrackMouseLeave(window));
    DispatchAll();
    EXPECT_TRUE(recorder_.MessagesOf(WM_MOUSELEAVE).empty());

    NotifyMouseLeft(window);
    NotifyMouseLeft(window);
    DispatchAll();
    EXPECT_EQ(recorder_.MessagesOf(WM_MOUSELEAVE).size(), 1u);

    fake_->MovePointer(Point{2000, 300});
    TrackMouseLeave(window);
    DispatchAll();
    EXPECT_EQ(recorder_.MessagesOf(WM_MOUSELEAVE).size(), 2u);
}

TEST_F(FakeDesktop, ACaptionedWindowsRectanglesFollowTheFrame) {
    kol::IntRect rect{100, 100, 900, 700};
    // The client rectangle grows by the frame. A full-screen style has no frame, so its rectangle
    // is unchanged.
    ASSERT_TRUE(AdjustWindowRect(rect, WindowStyle::Captioned));
    EXPECT_EQ(rect, (kol::IntRect{96, 76, 904, 704}));
    kol::IntRect popup{100, 100, 900, 700};
    AdjustWindowRect(popup, WindowStyle::FullScreen);
    EXPECT_EQ(popup, (kol::IntRect{100, 100, 900, 700}));

    const WindowHandle window = MakeWindow();
    EXPECT_EQ(fake_->GetWindow(window)->client, (kol::IntRect{100, 100, 900, 700}));
    kol::IntRect read;
    ASSERT_TRUE(GetWindowRect(window, read));
    EXPECT_EQ(read, (kol::IntRect{96, 76, 904, 704}));
    ASSERT_TRUE(GetClientRect(window, read));
    EXPECT_EQ(read, (kol::IntRect{0, 0, 800, 600}));
    Point point{10, 20};
    ASSERT_TRUE(ClientToScreen(window, point));
    EXPECT_EQ(point, (Point{110, 120}));

    // The new outer rectangle minus the frame: 196 + 4 = 200, 176 + 24 = 200, 1228 - 4 = 1224 and
    // 980 - 4 = 976.
    ASSERT_TRUE(SetWindowPos(window, kol::IntRect{196, 176, 1228, 980}));
    EXPECT_EQ(fake_->GetWindow(window)->client, (kol::IntRect{200, 200, 1224, 976}));
}

// A full-screen window takes the whole bounds of one monitor. In the second case 120 of its 200
// pixels lie on the primary and 80 on the right. Rectangles beyond either edge take the nearest
// monitor.
TEST_F(FakeDesktop, AFullScreenWindowCoversTheMonitorNearestToItsRectangle) {
    const struct {
        kol::IntRect asked;
        kol::IntRect covered;
    } cases[] = {
        {{2000, 100, 2640, 580}, kRightBounds},
        {{1800, 0, 2000, 100}, kPrimaryBounds},  // more of it on the primary monitor
        {{5000, 100, 5640, 580}, kRightBounds},
        {{-3000, 100, -2360, 580}, kPrimaryBounds},
    };
    for (const auto& item : cases) {
        const WindowHandle window = CreateWindow(kClass, "", WindowStyle::FullScreen, item.asked, nullptr);
        EXPECT_EQ(fake_->GetWindow(window)->client, item.covered);
        EXPECT_EQ(fake_->GetWindow(window)->style, WindowStyle::FullScreen);
        kol::IntRect read;
        GetWindowRect(window, read);
        EXPECT_EQ(read, item.covered);
        DestroyWindow(window);
    }
}

TEST_F(FakeDesktop, SwitchingToFullScreenAndBackKeepsTheWindowOnItsMonitor) {
    const WindowHandle window =
        CreateWindow(kClass, "", WindowStyle::Captioned, kol::IntRect{2000, 100, 2808, 728}, nullptr);
    ASSERT_TRUE(SetWindowStyle(window, WindowStyle::FullScreen));
    EXPECT_EQ(fake_->GetWindow(window)->style, WindowStyle::FullScreen);
    EXPECT_EQ(fake_->GetWindow(window)->client, kRightBounds);

    ASSERT_TRUE(
        SetWindowPos(window, kol::IntRect{10, 10, 20, 20}));  // a full-screen window only changes monitor
    EXPECT_EQ(fake_->GetWindow(window)->client, kPrimaryBounds);

    ASSERT_TRUE(SetWindowStyle(window, WindowStyle::Captioned));
    EXPECT_EQ(fake_->GetWindow(window)->style, WindowStyle::Captioned);
    // Leaving full-screen keeps the current client area until the window is moved.
    EXPECT_EQ(fake_->GetWindow(window)->client, kPrimaryBounds);
    ASSERT_TRUE(SetWindowPos(window, kol::IntRect{96, 76, 904, 704}));
    EXPECT_EQ(fake_->GetWindow(window)->client, (kol::IntRect{100, 100, 900, 700}));
}

TEST_F(FakeDesktop, ShowWindowAnswersThePreviousVisibility) {
    const WindowHandle window = MakeWindow();
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_TRUE(ShowWindow(window, SW_MINIMIZE));
    EXPECT_TRUE(IsIconic(window));
    EXPECT_TRUE(ShowWindow(window, SW_RESTORE));
    EXPECT_FALSE(IsIconic(window));
    // An unknown show command answers false and is neither applied nor recorded, so the window
    // stays visible for the following SW_HIDE.
    EXPECT_FALSE(ShowWindow(window, 42));
    EXPECT_TRUE(ShowWindow(window, SW_HIDE));
    EXPECT_FALSE(ShowWindow(window, SW_SHOW));
    EXPECT_EQ(fake_->GetWindow(window)->showCommands,
              (std::vector<int>{SW_SHOW, SW_MINIMIZE, SW_RESTORE, SW_HIDE, SW_SHOW}));

    EXPECT_TRUE(SetForegroundWindow(window));
    // The fake counts foreground requests rather than changing focus.
    EXPECT_EQ(fake_->GetWindow(window)->frontRequests, 1);
    EXPECT_TRUE(SetWindowText(window, "New title"));
    EXPECT_EQ(fake_->GetWindow(window)->title, "New title");
}

TEST_F(FakeDesktop, MonitorsAreListedInOrderWithTheirInfo) {
    // Monitors are listed in the order they were added, and only the first is primary.
    EXPECT_EQ(EnumDisplayMonitors(), (std::vector<MonitorHandle>{primary_, right_}));
    MonitorInfo info;
    ASSERT_TRUE(GetMonitorInfo(primary_, info));
    EXPECT_EQ(info.monitor, kPrimaryBounds);
    EXPECT_EQ(info.work, kPrimaryWork);
    EXPECT_TRUE(info.primary);
    EXPECT_EQ(info.device, "Primary");
    ASSERT_TRUE(GetMonitorInfo(right_, info));
    EXPECT_FALSE(info.primary);
    EXPECT_EQ(info.device, "Right");
}

// Off every monitor, MONITOR_DEFAULTTONULL gives no monitor and MONITOR_DEFAULTTOPRIMARY gives the
// primary. MONITOR_DEFAULTTONEAREST takes the closest one. (2500, 1050) is 26 below the right
// monitor but about 580 from the primary.
TEST_F(FakeDesktop, MonitorFromPointFollowsTheDefaultFlag) {
    const struct {
        Point point;
        int flags;
        MonitorHandle expected;
    } cases[] = {
        {{10, 10}, MONITOR_DEFAULTTONULL, primary_},      {{2000, 10}, MONITOR_DEFAULTTONULL, right_},
        {{5000, 10}, MONITOR_DEFAULTTONULL, kNoMonitor},  {{5000, 10}, MONITOR_DEFAULTTOPRIMARY, primary_},
        {{5000, 10}, MONITOR_DEFAULTTONEAREST, right_},   {{-50, 500}, MONITOR_DEFAULTTONEAREST, primary_},
        {{2500, 1050}, MONITOR_DEFAULTTONEAREST, right_},  // below the shorter right monitor
    };
    for (const auto& item : cases) {
        EXPECT_EQ(MonitorFromPoint(item.point, item.flags), item.expected)
            << item.point.x << "," << item.point.y << " flags " << item.flags;
    }
}

TEST_F(FakeDesktop, MonitorFromWindowTakesTheMonitorWithMostOfTheWindow) {
    const WindowHandle window =
        CreateWindow(kClass, "", WindowStyle::Captioned, kol::IntRect{1500, 100, 2500, 700}, nullptr);
    // The 1000-wide window has 420 on the primary and 580 on the right. Moved 100 left, it has 520
    // and 480, so the primary wins.
    EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), right_);
    SetWindowPos(window, kol::IntRect{1400, 100, 2400, 700});
    EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), primary_);
    // No window means no monitor, whatever the flag.
    EXPECT_EQ(MonitorFromWindow(kNoWindow, MONITOR_DEFAULTTOPRIMARY), kNoMonitor);
}

TEST_F(FakeDesktop, DisplaySettingsListTheDeviceModesAndTheCurrentOne) {
    const DisplayMode expected[] = {
        {800, 600, 16, 60}, {1024, 768, 32, 60}, {1024, 768, 32, 75}, kPrimaryDesktopMode};
    DisplayMode mode;
    for (std::uint32_t index = 0; index < 4; ++index) {
        ASSERT_TRUE(EnumDisplaySettings("Primary", index, mode));
        EXPECT_EQ(mode, expected[index]);
    }
    // An index past the fourth mode fails, and so does an unknown device.
    EXPECT_FALSE(EnumDisplaySettings("Primary", 4, mode));
    ASSERT_TRUE(EnumDisplaySettings("Right", ENUM_CURRENT_SETTINGS, mode));
    EXPECT_EQ(mode, (DisplayMode{1280, 1024, 32, 60}));
    EXPECT_FALSE(EnumDisplaySettings("Nobody", 0, mode));
}

TEST_F(FakeDesktop, AMonitorThatIsGoneIsNoLongerFound) {
    // A removed monitor is gone from info, settings and the list.
    ASSERT_TRUE(fake_->RemoveMonitor(right_));
    MonitorInfo info;
    EXPECT_FALSE(GetMonitorInfo(right_, info));
    DisplayMode mode;
    EXPECT_FALSE(EnumDisplaySettings("Right", ENUM_CURRENT_SETTINGS, mode));
    EXPECT_EQ(EnumDisplayMonitors(), std::vector<MonitorHandle>{primary_});
}

// Resetting with a null mode, or asking for the current size at any rate, succeeds without any
// change. Another size is refused as a bad mode and an unknown device as a bad parameter. The
// current mode stays the desktop mode throughout.
TEST_F(FakeDesktop, DisplayModesAreNeverSwitched) {
    const DisplayMode sameAtOtherRate{1920, 1080, 32, 75};
    const DisplayMode other{1024, 768, 32, 60};
    const struct {
        const char* device;
        const DisplayMode* mode;
        long result;
    } cases[] = {
        {"Primary", nullptr, DISP_CHANGE_SUCCESSFUL},
        {"Primary", &kPrimaryDesktopMode, DISP_CHANGE_SUCCESSFUL},
        {"Primary", &sameAtOtherRate, DISP_CHANGE_SUCCESSFUL},
        {"Primary", &other, DISP_CHANGE_BADMODE},
        {"Nobody", nullptr, DISP_CHANGE_BADPARAM},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(ChangeDisplaySettings(item.device, item.mode), item.result) << item.device;
    }
    DisplayMode current;
    EnumDisplaySettings("Primary", ENUM_CURRENT_SETTINGS, current);
    EXPECT_EQ(current, kPrimaryDesktopMode);
}

TEST_F(FakeDesktop, SetCursorShowsItsShapeAndAnswersThePreviousOne) {
    // The arrow is shown at the start, so the first SetCursor answers it.
    const CursorHandle arrow = LoadArrowCursor();
    const CursorHandle wait = LoadWaitCursor();
    // A handle that no load call gave; setting it changes nothing and answers the cursor already
    // shown.
    const CursorHandle unknown{77};
    const struct {
        CursorHandle cursor;
        CursorHandle previous;
        SystemCursor shown;
    } steps[] = {
        {kNoCursor, arrow, SystemCursor::Hidden},
        {wait, kNoCursor, SystemCursor::Wait},
        {arrow, wait, SystemCursor::Arrow},
        // No such cursor: nothing changes.
        {unknown, arrow, SystemCursor::Arrow},
        {wait, arrow, SystemCursor::Wait},
        {unknown, wait, SystemCursor::Wait},
        {kNoCursor, wait, SystemCursor::Hidden},
        {arrow, kNoCursor, SystemCursor::Arrow},
        {arrow, arrow, SystemCursor::Arrow},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(SetCursor(steps[i].cursor), steps[i].previous) << "step " << i;
        EXPECT_EQ(fake_->GetSystemCursor(), steps[i].shown) << "step " << i;
        // A null cursor hides the pointer, and any real one shows it again.
        EXPECT_EQ(fake_->IsCursorShown(), steps[i].shown != SystemCursor::Hidden) << "step " << i;
    }
}

TEST_F(FakeDesktop, CursorPositionAndClipGoToTheDesktop) {
    fake_->MovePointer(Point{5, 6});
    Point point;
    ASSERT_TRUE(GetCursorPos(point));
    EXPECT_EQ(point, (Point{5, 6}));
    ASSERT_TRUE(SetCursorPos(Point{100, 200}));
    GetCursorPos(point);
    EXPECT_EQ(point, (Point{100, 200}));

    // A clip rectangle goes to the fake, and a null one removes the clip.
    ASSERT_TRUE(ClipCursor(&kRightBounds));
    EXPECT_EQ(fake_->GetCursorClip(), kRightBounds);
    ASSERT_TRUE(ClipCursor(nullptr));
    EXPECT_EQ(fake_->GetCursorClip(), std::nullopt);
}

TEST_F(FakeDesktop, MessageBoxesGoToTheDriver) {
    const WindowHandle window = MakeWindow();
    // The fake answers IDOK and records owner, text, caption and style unchanged, including
    // non-ASCII text.
    EXPECT_EQ(MessageBox(window, "Über alles", "KOL1 Exception", MB_TASKMODAL | MB_ICONERROR), IDOK);
    ASSERT_EQ(fake_->GetMessageBoxes().size(), 1u);
    EXPECT_EQ(fake_->GetMessageBoxes()[0].owner, window);
    EXPECT_EQ(fake_->GetMessageBoxes()[0].text, "Über alles");
    EXPECT_EQ(fake_->GetMessageBoxes()[0].caption, "KOL1 Exception");
    EXPECT_EQ(fake_->GetMessageBoxes()[0].style, MB_TASKMODAL | MB_ICONERROR);
}

TEST_F(FakeDesktop, FindWindowFindsAWindowOfThisProcessByClass) {
    // Only a live window of the class is found, and none once it is destroyed.
    EXPECT_EQ(FindWindow(kClass), kNoWindow);
    const WindowHandle window = MakeWindow();
    EXPECT_EQ(FindWindow(kClass), window);
    DestroyWindow(window);
    EXPECT_EQ(FindWindow(kClass), kNoWindow);
}

// Without the fixture no driver runs, so every call fails quietly. GetMessage answers -1 here,
// which is distinct from the 0 of WM_QUIT.
TEST(DesktopWithoutDriver, OperationsFailQuietly) {
    ASSERT_FALSE(IsDriverStarted());
    EXPECT_FALSE(RegisterClass(kClass, MessageRecorder::Procedure));
    EXPECT_EQ(CreateWindow(kClass, "", WindowStyle::Captioned, kol::IntRect{0, 0, 10, 10}, nullptr),
              kNoWindow);
    Message message;
    EXPECT_FALSE(PeekMessage(message));
    EXPECT_EQ(GetMessage(message), -1);
    EXPECT_FALSE(PostMessage(kNoWindow, WM_QUIT, 0, 0));
    EXPECT_TRUE(EnumDisplayMonitors().empty());
    Point point;
    EXPECT_FALSE(GetCursorPos(point));
}

// A second start while one runs throws, as does a null driver. StopDriver is needed so that later
// tests can start their own.
TEST(DesktopWithoutDriver, OnlyOneDriverRunsAtATime) {
    StartDriver(std::make_unique<FakeDriver>());
    EXPECT_TRUE(IsDriverStarted());
    EXPECT_THROW(StartDriver(std::make_unique<FakeDriver>()), kol::Exception);
    EXPECT_THROW(StartDriver(nullptr), kol::Exception);
    StopDriver();
    EXPECT_FALSE(IsDriverStarted());
}

}  // namespace
}  // namespace host::win
