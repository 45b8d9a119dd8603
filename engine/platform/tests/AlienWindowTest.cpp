/*
 * Tests the engine's window over a host program's child window. Creating it replaces the child's
 * user data and window procedure, and dropping the last reference puts both back. The fixture
 * registers a host class whose procedure records each message and answers 42, creates a captioned
 * frame with a child inside it, and then clears the record so each test sees only its own
 * messages. The tests cover refused subclassing, the host keeping the size, resize, paint, focus,
 * title and key messages becoming engine events, and the host procedure still receiving its
 * messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/platform/AlienWindowWin32.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/tests/FakeDesktopFixture.h"
#include "engine/platform/tests/InputRecorders.h"
#include "engine/platform/tests/WindowEventRecorder.h"
#include "host/win/MessagePump.h"
#include "host/win/Messages.h"
#include "host/win/Window.h"

namespace kol {
namespace {

using host::win::LParam;
using host::win::LResult;
using host::win::WindowHandle;
using host::win::WParam;
using testing::Event;
using testing::ModeChanged;
using testing::WindowEvent;
using testing::WindowEventRecorder;

constexpr const char* kHostClass = "HostProgram";

// The host program's own window procedure: it records what reaches it and answers 42,
// leaving creation and moves to the default procedure.
std::vector<std::uint32_t> hostMessages;

// The default procedure is used only for creation and position changes, which lets windows of this
// class be created and moved. Every other message answers 42, which shows that the message reached
// this procedure.
LResult HostProcedure(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    hostMessages.push_back(message);
    if (message == host::win::WM_NCCREATE || message == host::win::WM_WINDOWPOSCHANGED) {
        return host::win::DefWindowProc(window, message, wParam, lParam);
    }
    return 42;
}

std::vector<std::uint32_t> TakeHostMessages() {
    // Returns the record and empties it in one step, so the next check starts fresh.
    return std::exchange(hostMessages, {});
}

// A host program's top-level window with a 640x480 child window at (20, 10) for the
// engine to draw in.
class AlienWindowTest : public testing::FakeDesktopFixture {
protected:
    void SetUp() override {
        FakeDesktopFixture::SetUp();
        // The class is registered under the fake driver that the base SetUp started, so this call
        // must come after it.
        ASSERT_TRUE(host::win::RegisterClass(kHostClass, HostProcedure));
        frame_ = host::win::CreateWindow(kHostClass, "Host", host::win::WindowStyle::Captioned,
                                         IntRect{100, 100, 900, 700}, nullptr);
        // The child rectangle 20,10..660,490 gives the 640x480 client area that the engine window
        // later reports as its mode.
        child_ = host::win::CreateChildWindow(frame_, kHostClass, "", IntRect{20, 10, 660, 490}, nullptr);
        ASSERT_NE(child_, host::win::kNoWindow);
        // Drops the messages from creation.
        TakeHostMessages();
    }

    void TearDown() override {
        // The frame is destroyed while the driver still runs, before the base TearDown stops it.
        host::win::DestroyWindow(frame_);
        FakeDesktopFixture::TearDown();
        // The record is global, so it is emptied for the next test.
        hostMessages.clear();
    }

    WindowHandle frame_ = host::win::kNoWindow;
    WindowHandle child_ = host::win::kNoWindow;
};

TEST_F(AlienWindowTest, OnlyAChildWindowWithFreeUserDataIsSubclassed) {
    // The top-level frame is refused because it is not a child window.
    EXPECT_EQ(testing::ThrownMessage([&] { Desktop::GetInstance()->CreateAlienWindow(frame_); }),
              "Error creating alien window. Only child window can be subclassed.");

    int other = 0;
    // Any user data already set marks the child as taken, whoever set it.
    host::win::SetWindowUserData(child_, &other);
    const std::string message =
        testing::ThrownMessage([&] { Desktop::GetInstance()->CreateAlienWindow(child_); });
    std::ostringstream expected;
    // The handle appears in hex, but std::dec is restored before the user data, so the pointer
    // value is printed in decimal.
    expected << "Error creating alien window. Specified window is already subclassed. Window: 0x" << std::hex
             << static_cast<std::uint32_t>(child_) << std::dec
             << ", UserData: " << reinterpret_cast<std::uintptr_t>(&other) << ".";
    EXPECT_EQ(message, expected.str());
    // After the refusal, the child keeps its user data and the host procedure.
    EXPECT_EQ(host::win::GetWindowUserData(child_), &other);
    EXPECT_EQ(host::win::GetWindowProc(child_), &HostProcedure);
}

TEST_F(AlienWindowTest, TheHostKeepsItsWindowAndGetsItBackUntouched) {
    {
        // Scoped so the window's last reference goes before the checks that follow the block.
        const RefCounterPtr<Window> window = Desktop::GetInstance()->CreateAlienWindow(child_);
        EXPECT_EQ(window->GetHandle(), child_);
        EXPECT_EQ(window->GetVideoMode(), (VideoMode{640, 480, 32}));
        EXPECT_FALSE(window->IsFullScreen());
        EXPECT_FALSE(window->IsActive());
        EXPECT_NE(host::win::GetWindowUserData(child_), nullptr);
        EXPECT_EQ(host::win::GetWindowProc(child_), &impl::AlienWindowProc);
        // The host decides the size.
        window->SetVideoMode(VideoMode{1024, 768, 32}, true);
        EXPECT_EQ(window->GetVideoMode(), (VideoMode{640, 480, 32}));
        IntRect client;
        ASSERT_TRUE(host::win::GetClientRect(child_, client));
        EXPECT_EQ(client, (IntRect{0, 0, 640, 480}));
        // The desktop's tilt sensor never reports and keeps its interval.
        window->GetAccelerometerInput().SetUpdateInterval(0.5);
        EXPECT_EQ(window->GetAccelerometerInput().GetUpdateInterval(), 1.0);
    }
    // With the window gone, the user data is cleared and the host's procedure is back.
    EXPECT_EQ(host::win::GetWindowUserData(child_), nullptr);
    EXPECT_EQ(host::win::GetWindowProc(child_), &HostProcedure);
    host::win::SendMessage(child_, host::win::WM_PAINT, 0, 0);
    // A paint now reaches the host procedure alone.
    EXPECT_EQ(TakeHostMessages(), std::vector<std::uint32_t>{host::win::WM_PAINT});
}

TEST_F(AlienWindowTest, AHostResizeReportsTheNewModeAtLeastOnePixelWide) {
    const RefCounterPtr<Window> window = Desktop::GetInstance()->CreateAlienWindow(child_);
    WindowEventRecorder events(*window);
    // Sizes the child to zero width and zero height.
    ASSERT_TRUE(host::win::SetWindowPos(child_, IntRect{20, 10, 20, 10}));
    // The empty client area is reported as 1x1, never as a zero mode.
    EXPECT_EQ(window->GetVideoMode(), (VideoMode{1, 1, 32}));
    EXPECT_EQ(events.Events(),
              (std::vector<WindowEvent>{ModeChanged(VideoMode{1, 1, 32}, false, false), Event("Resized 1")}));
    // The host's procedure still sees its messages.
    const auto seen = TakeHostMessages();
    EXPECT_NE(std::find(seen.begin(), seen.end(), host::win::WM_SIZE), seen.end());

    events.Clear();
    // A listener that throws on the mode change does not stop the resize. SetWindowPos still
    // succeeds and the new mode is kept, but no Resized event follows.
    events.OnModeChanged([] { ThrowException(std::string("A listener fails.")); });
    ASSERT_TRUE(host::win::SetWindowPos(child_, IntRect{0, 0, 300, 200}));
    EXPECT_EQ(window->GetVideoMode(), (VideoMode{300, 200, 32}));
    EXPECT_EQ(events.Events(),
              (std::vector<WindowEvent>{ModeChanged(VideoMode{300, 200, 32}, false, false)}));
}

TEST_F(AlienWindowTest, PaintFocusAndTitleBecomeWindowEvents) {
    const RefCounterPtr<Window> window = Desktop::GetInstance()->CreateAlienWindow(child_);
    WindowEventRecorder events(*window);
    // The engine answers 0 for the paint, while the host procedure still receives it.
    EXPECT_EQ(host::win::SendMessage(child_, host::win::WM_PAINT, 0, 0), 0);
    EXPECT_EQ(TakeHostMessages(), std::vector<std::uint32_t>{host::win::WM_PAINT});
    // Focus returns the host procedure's 42 and marks the window active.
    EXPECT_EQ(host::win::SendMessage(child_, host::win::WM_SETFOCUS, 0, 0), 42);
    EXPECT_TRUE(window->IsActive());
    // A second focus while already active adds no event; only changes of activity are reported.
    host::win::SendMessage(child_, host::win::WM_SETFOCUS, 0, 0);
    host::win::SendMessage(child_, host::win::WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(events.Events(), (std::vector<WindowEvent>{Event("Paint"), Event("ActivityChanged active"),
                                                         Event("ActivityChanged inactive")}));
    events.Clear();
    window->SetTitle("Engine");
    // SetTitle writes the child's text as well as the engine's title, and fires exactly one
    // TitleChanged.
    EXPECT_EQ(host::win::GetWindowText(child_), "Engine");
    EXPECT_EQ(window->GetTitle(), "Engine");
    EXPECT_EQ(events.Events(), std::vector<WindowEvent>{Event("TitleChanged")});
}

TEST_F(AlienWindowTest, KeysCountWheneverTheHostWindowGetsThemAndFocusLossReleasesThem) {
    const RefCounterPtr<Window> window = Desktop::GetInstance()->CreateAlienWindow(child_);
    testing::KeyRecorder keys;
    window->GetKeyboardRelay().AddSink(&keys);
    using host::win::KeyParams;
    // Scan code 30 comes out as key 37. The call still returns the host's 42, so the host sees the
    // key too.
    EXPECT_EQ(host::win::SendMessage(child_, host::win::WM_KEYDOWN, 'A',
                                     host::win::MakeKeyLParam(KeyParams{30, false, false, false, false})),
              42);
    EXPECT_EQ(keys.Take(), std::vector<std::string>{"down 37"});
    // Losing focus releases every held key, here the one pressed above.
    host::win::SendMessage(child_, host::win::WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(keys.Take(), std::vector<std::string>{"up 37"});
    // This key-up adds nothing, since the focus loss already released the key. The key-down after
    // it counts even though no focus was given back.
    host::win::SendMessage(child_, host::win::WM_KEYUP, 'A',
                           host::win::MakeKeyLParam(KeyParams{30, false, false, true, true}));
    host::win::SendMessage(child_, host::win::WM_KEYDOWN, 'A',
                           host::win::MakeKeyLParam(KeyParams{30, false, false, false, false}));
    EXPECT_EQ(keys.Take(), std::vector<std::string>{"down 37"});
    EXPECT_NE(TakeHostMessages().size(), 0u);
    // The recorder is removed before it goes out of scope while the window still holds it as a
    // sink.
    window->GetKeyboardRelay().RemoveSink(&keys);
}

}  // namespace
}  // namespace kol
