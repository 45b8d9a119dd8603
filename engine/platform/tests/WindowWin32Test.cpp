/*
 * Drives one engine window on the fake Win32 desktop and checks what its listener, its input
 * handler and the fake platform window record. Open creates the window through the desktop
 * singleton, attaches a WindowEventRecorder and an InputRecorder, pumps once and clears the
 * events, so each test sees only its own. Messages are either posted or queued as sent, and every
 * helper pumps straight after, so each expectation reads the state the main loop would leave. The
 * fake driver reports the platform side: style, client rectangle, title, show commands, cursor,
 * clip and pointer.
 */
#include <gtest/gtest.h>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/platform/DesktopWin32.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/tests/FakeDesktopFixture.h"
#include "engine/platform/tests/WindowEventRecorder.h"
#include "host/win/Cursor.h"
#include "host/win/MessagePump.h"
#include "host/win/Messages.h"
#include "host/win/Window.h"

namespace kol {
namespace {

using host::win::MakeLParam;
using host::win::WindowStyle;
using testing::Event;
using testing::InputRecorder;
using testing::ModeChanged;
using testing::WindowEvent;
using testing::WindowEventRecorder;

// The mode Open uses unless it is given another; kCentredClient is sized for it.
constexpr VideoMode kMode{800, 600, 32};
// An 800 by 600 client on the 1920-wide primary monitor: left is (1920 − 800) / 2 = 560.
constexpr IntRect kCentredClient{560, 230, 1360, 830};

// One engine window on the fake desktop, with a listener and input devices that record
// what reaches them. Messages are injected as the system delivers them and pumped as the
// main loop pumps them.
class WindowTest : public testing::FakeDesktopFixture {
protected:
    // The recorder was built from the window, so it goes first; the window is then destroyed
    // before the fake desktop is torn down.
    void TearDown() override {
        events_.reset();
        window_.Reset();
        FakeDesktopFixture::TearDown();
    }

    // A null monitor means the primary one, as the full-screen cases covering kPrimaryBounds show.
    // The pump and Clear drop the creation events, and Open may run again once the previous window
    // is released.
    void Open(bool fullScreen, bool cooperative, Monitor* monitor = nullptr, const VideoMode& mode = kMode) {
        window_ =
            Desktop::GetInstance()->CreateNewWindow(monitor, mode, fullScreen, cooperative, "Blue Lagoon");
        events_ = std::make_unique<WindowEventRecorder>(*window_);
        window_->SetInputHandler(&input_);
        Pump();
        events_->Clear();
    }

    void Pump() { PumpMessages(false, false); }

    // ASSERT_TRUE in a void helper ends only this helper on failure, not the calling test.
    void Post(std::uint32_t message, host::win::WParam wParam, host::win::LParam lParam) {
        ASSERT_TRUE(host::win::PostMessage(Handle(), message, wParam, lParam));
        Pump();
    }

    // The optional WindowPos travels with position messages; pumping runs the window procedure
    // before the caller checks anything.
    void Send(std::uint32_t message, host::win::WParam wParam, host::win::LParam lParam,
              const std::optional<host::win::WindowPos>& position = std::nullopt) {
        ASSERT_TRUE(host::win::QueueSentMessage(Handle(), message, wParam, lParam, position));
        Pump();
    }

    // wParam carries no minimised flag in its high word.
    void Activate() { Send(host::win::WM_ACTIVATE, host::win::WA_ACTIVE, 0); }

    host::win::WindowHandle Handle() const { return window_->GetHandle(); }
    host::win::FakeDriver::Window Platform() const { return fake_->GetWindow(Handle()).value(); }
    const std::vector<WindowEvent>& Events() const { return events_->Events(); }

    RefCounterPtr<Window> window_;
    std::unique_ptr<WindowEventRecorder> events_;
    // Passed to the window as a raw pointer, so it has to outlive every window the fixture opens.
    InputRecorder input_;
};

// A step equal to the current state fires nothing, and any change fires ModeChanged before the
// resize. The windowed 1024 by 768 client is centred at (1920 − 1024) / 2 = 448, while full screen
// covers kPrimaryBounds in either mode.
TEST_F(WindowTest, SetVideoModeFiresTheModeChangeBeforeTheResizeAndPlacesTheWindow) {
    Open(false, false);
    const struct {
        VideoMode mode;
        bool fullScreen;
        std::vector<WindowEvent> events;
        WindowStyle style;
        IntRect client;
    } steps[] = {
        // The mode the window has: nothing happens.
        {kMode, false, {}, WindowStyle::Captioned, kCentredClient},
        // A new size, still windowed: centred again.
        {{1024, 768, 32},
         false,
         {ModeChanged({1024, 768, 32}, false, false), Event("Resized 1")},
         WindowStyle::Captioned,
         {448, 146, 1472, 914}},
        // Full screen covers the monitor in its own mode.
        {{1024, 768, 32},
         true,
         {ModeChanged({1024, 768, 32}, true, false), Event("Resized 3")},
         WindowStyle::FullScreen,
         kPrimaryBounds},
        {{800, 600, 32},
         true,
         {ModeChanged(kMode, true, false), Event("Resized 1")},
         WindowStyle::FullScreen,
         kPrimaryBounds},
        {kMode,
         false,
         {ModeChanged(kMode, false, false), Event("Resized 3")},
         WindowStyle::Captioned,
         kCentredClient},
    };
    // Cleared per step so each expectation covers only that step's SetVideoMode.
    for (const auto& step : steps) {
        events_->Clear();
        window_->SetVideoMode(step.mode, step.fullScreen);
        SCOPED_TRACE(FormatVideoMode(step.mode) + (step.fullScreen ? " full screen" : " windowed"));
        EXPECT_EQ(Events(), step.events);
        EXPECT_EQ(window_->GetVideoMode(), step.mode);
        EXPECT_EQ(window_->IsFullScreen(), step.fullScreen);
        EXPECT_EQ(Platform().style, step.style);
        EXPECT_EQ(Platform().client, step.client);
    }
    // Back in a window, it is brought to the front, and its title stays.
    EXPECT_GT(Platform().frontRequests, 0);
    EXPECT_EQ(window_->GetTitle(), "Blue Lagoon");
    EXPECT_EQ(Platform().title, "Blue Lagoon");
}

// The 1280-wide client is centred at (1920 − 1280) / 2 = 320, but its top stays at 32 instead of
// centring 1200 rows on a 1080-high monitor; a 1024 by 1100 mode keeps that top.
TEST_F(WindowTest, AWindowTallerThanTheMonitorKeepsTheTopOfItsClientAreaOnScreen) {
    Open(false, false, nullptr, VideoMode{1280, 1200, 32});
    EXPECT_EQ(Platform().client, (IntRect{320, 32, 1600, 1232}));
    window_->SetVideoMode(VideoMode{1024, 1100, 32}, false);
    EXPECT_EQ(Platform().client.top, 32);
}

// From inside ModeChanged the listener asks for full screen and sends a display change. Only the
// outer windowed 1024 by 768 mode takes effect and no nested events appear; a later broadcast
// still reports one DisplayChanged.
TEST_F(WindowTest, ListenersCannotStartAnotherModeChangeAndDisplayChangesWaitForTheEnd) {
    Open(false, false);
    events_->OnModeChanged([this] {
        window_->SetVideoMode(VideoMode{640, 480, 32}, true);
        host::win::SendMessage(Handle(), host::win::WM_DISPLAYCHANGE, 32, MakeLParam(1920, 1080));
    });
    window_->SetVideoMode(VideoMode{1024, 768, 32}, false);
    EXPECT_EQ(Events(),
              (std::vector<WindowEvent>{ModeChanged({1024, 768, 32}, false, false), Event("Resized 1")}));
    EXPECT_EQ(window_->GetVideoMode(), (VideoMode{1024, 768, 32}));
    EXPECT_FALSE(window_->IsFullScreen());

    events_->Clear();
    host::win::BroadcastDisplayChange();
    Pump();
    EXPECT_EQ(Events(), std::vector<WindowEvent>{Event("DisplayChanged")});
}

// Key presses are posted, as the system queues them, while system commands, sizes and display
// changes are sent. SC_KEYMENU yields no event.
TEST_F(WindowTest, MessagesOfTheDesktopBecomeWindowEvents) {
    Open(false, false);
    const host::win::LParam altF4 = host::win::MakeKeyLParam({0x3E, false, true, false, false});
    const struct {
        const char* what;
        std::uint32_t message;
        host::win::WParam wParam;
        host::win::LParam lParam;
        bool posted;
        std::vector<WindowEvent> events;
    } cases[] = {
        {"close box", host::win::WM_SYSCOMMAND, host::win::SC_CLOSE, 0, false, {Event("CloseRequest")}},
        {"Alt+F4", host::win::WM_SYSKEYDOWN, host::win::VK_F4, altF4, true, {Event("CloseRequest")}},
        {"maximise command",
         host::win::WM_SYSCOMMAND,
         host::win::SC_MAXIMIZE,
         0,
         false,
         {Event("MaximizeRequest")}},
        {"maximised",
         host::win::WM_SIZE,
         host::win::SIZE_MAXIMIZED,
         MakeLParam(1920, 1000),
         false,
         {Event("MaximizeRequest")}},
        {"system menu key", host::win::WM_SYSCOMMAND, host::win::SC_KEYMENU, 0, false, {}},
        {"display",
         host::win::WM_DISPLAYCHANGE,
         32,
         MakeLParam(1920, 1080),
         false,
         {Event("DisplayChanged")}},
    };
    for (const auto& item : cases) {
        events_->Clear();
        if (item.posted) {
            Post(item.message, item.wParam, item.lParam);
        } else {
            Send(item.message, item.wParam, item.lParam);
        }
        EXPECT_EQ(Events(), item.events) << item.what;
    }
    // A close request leaves the window to its owner.
    EXPECT_TRUE(host::win::IsWindow(Handle()));
}

// After InvalidateRect, two pumps still give one Paint: the second pump, with nothing newly
// invalidated, reports nothing.
TEST_F(WindowTest, PaintingIsReportedOnceUntilTheWindowNeedsItAgain) {
    Open(false, false);
    Pump();
    EXPECT_TRUE(Events().empty());
    host::win::InvalidateRect(Handle());
    Pump();
    Pump();
    EXPECT_EQ(Events(), std::vector<WindowEvent>{Event("Paint")});
}

// Each of the desktop's activity changes reports one ActivityChanged.
TEST_F(WindowTest, AShownWindowIsActiveUntilTheDesktopTakesTheFocus) {
    Open(false, false);
    // No focus message has come, as on a desktop without a window manager.
    EXPECT_TRUE(window_->IsActive());
    EXPECT_TRUE(Events().empty());
    Send(host::win::WM_ACTIVATE, host::win::WA_INACTIVE, 0);
    EXPECT_FALSE(window_->IsActive());
    Activate();
    EXPECT_TRUE(window_->IsActive());
    EXPECT_EQ(Events(),
              (std::vector<WindowEvent>{Event("ActivityChanged inactive"), Event("ActivityChanged active")}));
}

// The window is active only while the desktop says so, SetActive has not turned it off and no
// size-move loop runs. A desktop activation during SetActive(false) changes nothing until the
// engine side returns. The last log entry carries the new state as 1.
TEST_F(WindowTest, TheWindowIsActiveWhileTheDesktopAndTheEngineBothSaySo) {
    Open(false, false);
    Send(host::win::WM_ACTIVATE, host::win::WA_INACTIVE, 0);
    events_->Clear();
    kol::testing::CapturingLogBackend log;
    EXPECT_FALSE(window_->IsActive());
    Activate();
    EXPECT_TRUE(window_->IsActive());
    EXPECT_EQ(Events(), std::vector<WindowEvent>{Event("ActivityChanged active")});
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries().back().message, "Window activity changed: 1");

    events_->Clear();
    window_->SetActive(false);
    EXPECT_FALSE(window_->IsActive());
    Send(host::win::WM_ACTIVATE, host::win::WA_ACTIVE, 0);
    EXPECT_FALSE(window_->IsActive());
    window_->SetActive(true);
    EXPECT_EQ(Events(),
              (std::vector<WindowEvent>{Event("ActivityChanged inactive"), Event("ActivityChanged active")}));

    events_->Clear();
    // Between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE the window reads inactive, though the desktop
    // still has it active.
    Send(host::win::WM_ENTERSIZEMOVE, 0, 0);
    EXPECT_FALSE(window_->IsActive());
    Send(host::win::WM_EXITSIZEMOVE, 0, 0);
    EXPECT_TRUE(window_->IsActive());
    Send(host::win::WM_ACTIVATE, host::win::WA_INACTIVE, 0);
    EXPECT_FALSE(window_->IsActive());
    // While the user moves the window it is inactive, and painted so that it does not stay blank.
    EXPECT_EQ(Events(),
              (std::vector<WindowEvent>{Event("ActivityChanged inactive"), Event("Paint"),
                                        Event("ActivityChanged active"), Event("ActivityChanged inactive")}));
}

// The lParam carries HTCLIENT in its low word and WM_MOUSEMOVE in its high word, as WM_SETCURSOR
// does, and (600, 300) lies inside kCentredClient. Over the client the arrow shows only while the
// system cursor is wanted or the window is inactive.
TEST_F(WindowTest, TheClientAreaShowsTheSystemCursorOnlyWhileItIsWantedAndTheWindowIsActive) {
    Open(false, false);
    Activate();
    fake_->MovePointer(host::win::Point{600, 300});
    const host::win::LParam overClient = MakeLParam(host::win::HTCLIENT, host::win::WM_MOUSEMOVE);

    window_->ShowSystemCursor(false);
    EXPECT_FALSE(window_->IsSystemCursorShown());
    EXPECT_FALSE(fake_->IsCursorShown());
    Send(host::win::WM_SETCURSOR, 0, overClient);
    EXPECT_FALSE(fake_->IsCursorShown());

    // An inactive window shows the arrow.
    window_->SetActive(false);
    Send(host::win::WM_SETCURSOR, 0, overClient);
    EXPECT_TRUE(fake_->IsCursorShown());
    window_->SetActive(true);
    Send(host::win::WM_SETCURSOR, 0, overClient);
    EXPECT_FALSE(fake_->IsCursorShown());

    // Outside the client area the system decides.
    Send(host::win::WM_SETCURSOR, 0, MakeLParam(host::win::HTNOWHERE, host::win::WM_MOUSEMOVE));
    EXPECT_FALSE(fake_->IsCursorShown());

    window_->ShowSystemCursor(true);
    EXPECT_TRUE(window_->IsSystemCursorShown());
    EXPECT_TRUE(fake_->IsCursorShown());
    EXPECT_FALSE(window_->SetCursor("CursorStd"));
    EXPECT_FALSE(window_->SetCursor(""));
}

// Runs once with the arrow wanted and once with the cursor hidden. While waiting, neither
// WM_SETCURSOR nor toggling ShowSystemCursor away and back replaces the wait cursor; ending the
// wait restores the earlier cursor at once and on the next WM_SETCURSOR.
TEST_F(WindowTest, TheWaitIndicatorShowsTheWaitCursorAndThenTheCursorShownBefore) {
    using host::win::SystemCursor;
    Open(false, false);
    Activate();
    fake_->MovePointer(host::win::Point{600, 300});
    const host::win::LParam overClient = MakeLParam(host::win::HTCLIENT, host::win::WM_MOUSEMOVE);
    const struct {
        bool systemCursor;
        SystemCursor before;
    } cases[] = {{true, SystemCursor::Arrow}, {false, SystemCursor::Hidden}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.systemCursor);
        window_->ShowSystemCursor(c.systemCursor);
        Send(host::win::WM_SETCURSOR, 0, overClient);
        ASSERT_EQ(fake_->GetSystemCursor(), c.before);

        window_->SetWaitIndicator(true);
        EXPECT_EQ(fake_->GetSystemCursor(), SystemCursor::Wait);
        // Neither the system's requests nor the engine's choice replace it while waiting.
        Send(host::win::WM_SETCURSOR, 0, overClient);
        window_->ShowSystemCursor(!c.systemCursor);
        window_->ShowSystemCursor(c.systemCursor);
        EXPECT_EQ(fake_->GetSystemCursor(), SystemCursor::Wait);

        window_->SetWaitIndicator(false);
        EXPECT_EQ(fake_->GetSystemCursor(), c.before);
        Send(host::win::WM_SETCURSOR, 0, overClient);
        EXPECT_EQ(fake_->GetSystemCursor(), c.before);
    }
}

// (10, 10) lies outside kCentredClient, so the wait cursor appears only with a WM_SETCURSOR over
// the client.
TEST_F(WindowTest, AWaitThatStartsAwayFromTheWindowShowsWhenThePointerComesOver) {
    using host::win::SystemCursor;
    Open(false, false);
    Activate();
    window_->ShowSystemCursor(false);
    fake_->MovePointer(host::win::Point{10, 10});
    window_->SetWaitIndicator(true);
    EXPECT_EQ(fake_->GetSystemCursor(), SystemCursor::Arrow);
    Send(host::win::WM_SETCURSOR, 0, MakeLParam(host::win::HTCLIENT, host::win::WM_MOUSEMOVE));
    EXPECT_EQ(fake_->GetSystemCursor(), SystemCursor::Wait);
    // The wait ends while the pointer is away: the cursor it comes back to is the engine's.
    window_->SetWaitIndicator(false);
    fake_->MovePointer(host::win::Point{600, 300});
    Send(host::win::WM_SETCURSOR, 0, MakeLParam(host::win::HTCLIENT, host::win::WM_MOUSEMOVE));
    EXPECT_EQ(fake_->GetSystemCursor(), SystemCursor::Hidden);
}

// Same outside point: the hide is applied only by the next WM_SETCURSOR over the client area.
TEST_F(WindowTest, HidingTheCursorAwayFromTheWindowWaitsUntilThePointerComesOver) {
    Open(false, false);
    Activate();
    fake_->MovePointer(host::win::Point{10, 10});
    window_->ShowSystemCursor(false);
    EXPECT_TRUE(fake_->IsCursorShown());
    Send(host::win::WM_SETCURSOR, 0, MakeLParam(host::win::HTCLIENT, host::win::WM_MOUSEMOVE));
    EXPECT_FALSE(fake_->IsCursorShown());
}

// The clip is set to the monitor on open, cleared on deactivation and in a window, set again back
// in full screen while active, and cleared when the window is released.
TEST_F(WindowTest, AFullScreenWindowConfinesThePointerWhileItIsActive) {
    Open(true, false);
    EXPECT_EQ(fake_->GetCursorClip(), kPrimaryBounds);
    Send(host::win::WM_ACTIVATE, host::win::WA_INACTIVE, 0);
    EXPECT_EQ(fake_->GetCursorClip(), std::nullopt);
    Activate();
    window_->SetVideoMode(kMode, false);
    EXPECT_EQ(fake_->GetCursorClip(), std::nullopt);
    window_->SetVideoMode(kMode, true);
    EXPECT_EQ(fake_->GetCursorClip(), kPrimaryBounds);
    events_.reset();
    window_.Reset();
    EXPECT_EQ(fake_->GetCursorClip(), std::nullopt);
}

// Deactivation minimises the window with SW_MINIMIZE. Neither an activation flagged as minimised
// nor a frame change while iconic brings it back. Once the fake state reads restored, a
// WM_WINDOWPOSCHANGED or a later activation reports activity and a ModeChanged with the
// cooperative flag set, and full screen covers kPrimaryBounds again.
TEST_F(WindowTest, ACooperativeFullScreenWindowMakesWayWhenInactiveAndComesBackWhenRestored) {
    Open(true, true);
    Activate();
    events_->Clear();

    Send(host::win::WM_ACTIVATE, host::win::WA_INACTIVE, 0);
    EXPECT_TRUE(Platform().state.minimized);
    EXPECT_EQ(Platform().showCommands.back(), host::win::SW_MINIMIZE);
    EXPECT_EQ(Events(), std::vector<WindowEvent>{Event("ActivityChanged inactive")});

    // Activated while still minimised: nothing comes back yet.
    events_->Clear();
    // (1u << 16) sets wParam's high word, which WM_ACTIVATE uses for a minimised window.
    Send(host::win::WM_ACTIVATE, host::win::WA_ACTIVE | (1u << 16), 0);
    EXPECT_FALSE(window_->IsActive());
    // The minimising itself changes the frame while the window is iconic.
    host::win::WindowPos position{Handle(), 0, 0, 1920, 1080, host::win::SWP_FRAMECHANGED};
    Send(host::win::WM_WINDOWPOSCHANGED, 0, 0, position);
    EXPECT_FALSE(window_->IsActive());
    EXPECT_TRUE(Events().empty());

    // Restored from the task bar.
    fake_->SetWindowState(Handle(), host::win::WindowState{true, false, false});
    Send(host::win::WM_WINDOWPOSCHANGED, 0, 0, position);
    EXPECT_TRUE(window_->IsActive());
    EXPECT_EQ(Events(),
              (std::vector<WindowEvent>{Event("ActivityChanged active"), ModeChanged(kMode, true, true)}));
    EXPECT_EQ(Platform().client, kPrimaryBounds);

    // Once more, this time activated after the restore.
    Send(host::win::WM_ACTIVATE, host::win::WA_INACTIVE, 0);
    fake_->SetWindowState(Handle(), host::win::WindowState{true, false, false});
    events_->Clear();
    Activate();
    EXPECT_EQ(Events(),
              (std::vector<WindowEvent>{Event("ActivityChanged active"), ModeChanged(kMode, true, true)}));
}

// The window is released at the end of each iteration so that Open can create the next one.
TEST_F(WindowTest, OnlyACooperativeFullScreenWindowMakesWay) {
    const struct {
        bool fullScreen;
        bool cooperative;
    } cases[] = {{true, false}, {false, true}, {false, false}};
    for (const auto& item : cases) {
        Open(item.fullScreen, item.cooperative);
        Activate();
        Send(host::win::WM_ACTIVATE, host::win::WA_INACTIVE, 0);
        EXPECT_FALSE(Platform().state.minimized) << item.fullScreen << item.cooperative;
        events_.reset();
        window_.Reset();
    }
}

// Enables and disables are counted, so two enables need two disables. Only the first enable and
// the last disable report, with ModeChanged's third argument tracking the mode. In a window,
// enabling reports nothing, though IsCooperativeMode reads true.
TEST_F(WindowTest, CooperativeModeNestsAndIsReportedInFullScreen) {
    Open(true, false);
    window_->SetCooperativeMode(true);
    window_->SetCooperativeMode(true);
    window_->SetCooperativeMode(false);
    EXPECT_TRUE(window_->IsCooperativeMode());
    window_->SetCooperativeMode(false);
    EXPECT_FALSE(window_->IsCooperativeMode());
    EXPECT_EQ(Events(),
              (std::vector<WindowEvent>{ModeChanged(kMode, true, true), ModeChanged(kMode, true, false)}));

    window_->SetVideoMode(kMode, false);
    events_->Clear();
    window_->SetCooperativeMode(true);
    EXPECT_TRUE(window_->IsCooperativeMode());
    EXPECT_TRUE(Events().empty());
}

// The escaped bytes reach the fake window's text and GetTitle unchanged, and they survive the
// switch to full screen.
TEST_F(WindowTest, TheTitleIsTheWindowsText) {
    Open(false, false);
    window_->SetTitle("Blue Lagoon \xE2\x80\x93 Debug");
    EXPECT_EQ(Events(), std::vector<WindowEvent>{Event("TitleChanged")});
    EXPECT_EQ(Platform().title, "Blue Lagoon \xE2\x80\x93 Debug");
    EXPECT_EQ(window_->GetTitle(), "Blue Lagoon \xE2\x80\x93 Debug");
    window_->SetVideoMode(VideoMode{1024, 768, 32}, true);
    EXPECT_EQ(window_->GetTitle(), "Blue Lagoon \xE2\x80\x93 Debug");
}

// A 1024 by 768 mode on the 2048 by 1536 monitor halves client coordinates: 2047 gives 1023, and
// −3 gives −1 because −1.5 is truncated toward zero. wParam passes through, and in a window the
// coordinates arrive as posted.
TEST_F(WindowTest, MousePositionsReachTheInputDevicesInVideoModePixels) {
    const RefCounterPtr<Monitor> right = Desktop::GetInstance()->GetMonitors().at(1);
    // A 1024x768 mode stretched over the 2048x1536 monitor.
    Open(true, false, right.Get(), VideoMode{1024, 768, 32});
    const struct {
        int x;
        int y;
        int expectedX;
        int expectedY;
    } cases[] = {{1000, 600, 500, 300}, {2047, 1535, 1023, 767}, {0, 0, 0, 0}, {-10, -3, -5, -1}};
    for (const auto& item : cases) {
        Post(host::win::WM_LBUTTONDOWN, host::win::MK_LBUTTON, MakeLParam(item.x, item.y));
        const auto presses = input_.MessagesOf(host::win::WM_LBUTTONDOWN);
        ASSERT_FALSE(presses.empty());
        EXPECT_EQ(host::win::GetXLParam(presses.back().message.lParam), item.expectedX) << item.x;
        EXPECT_EQ(host::win::GetYLParam(presses.back().message.lParam), item.expectedY) << item.y;
        EXPECT_EQ(presses.back().message.wParam, host::win::MK_LBUTTON);
    }

    // In a window the client area has the mode's size.
    window_->SetVideoMode(VideoMode{1024, 768, 32}, false);
    Post(host::win::WM_MOUSEMOVE, 0, MakeLParam(1000, 600));
    EXPECT_EQ(input_.MessagesOf(host::win::WM_MOUSEMOVE).back().message.lParam, MakeLParam(1000, 600));
}

// Each message is forwarded once with the window handle, its own wParam and lParam, and whether
// the window was active at delivery. That flag is true until SetActive(false) and false for the
// move and focus loss after it.
TEST_F(WindowTest, KeyFocusAndMouseMessagesReachTheInputDevicesWithTheWindowsActivity) {
    Open(false, false);
    Activate();
    const host::win::LParam keyA = host::win::MakeKeyLParam({0x1E, false, false, false, false});
    Send(host::win::WM_SETFOCUS, 0, 0);
    Post(host::win::WM_KEYDOWN, 'A', keyA);
    Post(host::win::WM_CHAR, u'a', keyA);
    Post(host::win::WM_MOUSELEAVE, 0, 0);
    window_->SetActive(false);
    Post(host::win::WM_MOUSEMOVE, 0, MakeLParam(5, 6));
    Send(host::win::WM_KILLFOCUS, 0, 0);

    const struct {
        std::uint32_t message;
        host::win::WParam wParam;
        host::win::LParam lParam;
        bool active;
    } expected[] = {
        {host::win::WM_SETFOCUS, 0, 0, true},
        {host::win::WM_KEYDOWN, 'A', keyA, true},
        {host::win::WM_CHAR, u'a', keyA, true},
        {host::win::WM_MOUSELEAVE, 0, 0, true},
        {host::win::WM_MOUSEMOVE, 0, MakeLParam(5, 6), false},
        {host::win::WM_KILLFOCUS, 0, 0, false},
    };
    for (const auto& item : expected) {
        const auto found = input_.MessagesOf(item.message);
        ASSERT_EQ(found.size(), 1u) << item.message;
        EXPECT_EQ(found[0].message.window, Handle());
        EXPECT_EQ(found[0].message.wParam, item.wParam) << item.message;
        EXPECT_EQ(found[0].message.lParam, item.lParam) << item.message;
        EXPECT_EQ(found[0].windowActive, item.active) << item.message;
    }
    // Messages the window handles itself stay away from the input devices.
    EXPECT_TRUE(input_.MessagesOf(host::win::WM_ACTIVATE).empty());
}

// Mode position (500, 300) on the doubled right monitor is (1000, 600) from its left edge at x
// 1920, and the input devices hear the mode position. In a window there, the client's left edge is
// 1920 + (2048 − 800) / 2 = 2544.
TEST_F(WindowTest, PuttingThePointerMovesTheSystemCursorAndTellsTheInputDevices) {
    const RefCounterPtr<Monitor> right = Desktop::GetInstance()->GetMonitors().at(1);
    Open(true, false, right.Get(), VideoMode{1024, 768, 32});
    window_->SetCursorPosition(500, 300);
    host::win::Point pointer;
    ASSERT_TRUE(host::win::GetCursorPos(pointer));
    EXPECT_EQ(pointer, (host::win::Point{1920 + 1000, 600}));
    EXPECT_EQ(input_.MousePositions(), (std::vector<std::pair<int, int>>{{500, 300}}));

    window_->SetVideoMode(kMode, false);
    window_->SetCursorPosition(10, 20);
    ASSERT_TRUE(host::win::GetCursorPos(pointer));
    EXPECT_EQ(pointer, (host::win::Point{2544 + 10, 478 + 20}));
}

// A 1024x768 mode over the 1920x1080 monitor shows as 1440x1080 between bars
// 240 pixels wide: positions map through the picture, the bars lie outside it.
TEST_F(WindowTest, OnAMonitorOfAnotherShapeThePictureKeepsTheModesShapeAndThePointerMapsThroughIt) {
    // The scale is 1080 / 768 = 1.40625. (960, 540) gives (720 / 1.40625, 540 / 1.40625) = (512,
    // 384), and (100, 500) in the left bar gives −140 / 1.40625 ≈ −99.6, truncated to −99.
    // SetCursorPosition maps the mode's centre back to the monitor's.
    Open(true, false, nullptr, VideoMode{1024, 768, 32});
    const struct {
        int x;
        int y;
        int expectedX;
        int expectedY;
    } cases[] = {{240, 0, 0, 0}, {960, 540, 512, 384}, {1679, 1079, 1023, 767}, {100, 500, -99, 355}};
    for (const auto& item : cases) {
        Post(host::win::WM_MOUSEMOVE, 0, MakeLParam(item.x, item.y));
        const auto moves = input_.MessagesOf(host::win::WM_MOUSEMOVE);
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(host::win::GetXLParam(moves.back().message.lParam), item.expectedX) << item.x;
        EXPECT_EQ(host::win::GetYLParam(moves.back().message.lParam), item.expectedY) << item.y;
    }
    window_->SetCursorPosition(512, 384);
    host::win::Point pointer;
    ASSERT_TRUE(host::win::GetCursorPos(pointer));
    EXPECT_EQ(pointer, (host::win::Point{960, 540}));
}

// The handle is copied first because releasing the last reference destroys the window and the fake
// driver forgets it.
TEST_F(WindowTest, HideHidesAndReleasingTheWindowDestroysIt) {
    Open(false, false);
    window_->Hide();
    EXPECT_FALSE(Platform().state.visible);
    const host::win::WindowHandle handle = Handle();
    events_.reset();
    window_.Reset();
    EXPECT_FALSE(host::win::IsWindow(handle));
    EXPECT_EQ(fake_->GetWindow(handle), std::nullopt);
}

}  // namespace
}  // namespace kol
