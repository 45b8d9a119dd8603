/*
 * Tests mouse input on two levels. First, the depth rules MouseInputEvent::ClaimHit uses to pick a
 * hit and the button names. Second, an engine window on the fake desktop: messages posted or sent
 * to its handle are pumped and become key and mouse events on its relays. Recorders added as sinks
 * turn those events into strings such as "down 0 30,25" (event, button, client position), and Take
 * returns and clears them. Relay filters and muting are checked the same way.
 */
#include <gtest/gtest.h>

#include "engine/platform/Desktop.h"
#include "engine/platform/MessagePump.h"
#include "engine/platform/MouseInputEventSource.h"
#include "engine/platform/tests/FakeDesktopFixture.h"
#include "engine/platform/tests/InputRecorders.h"
#include "host/win/Cursor.h"
#include "host/win/Driver.h"
#include "host/win/MessagePump.h"
#include "host/win/Messages.h"

namespace kol {
namespace {

using host::win::MakeLParam;
using testing::KeyRecorder;
using testing::MouseRecorder;
using Events = std::vector<std::string>;

// Window size that FakeDesktopFixture places at kClient on the screen.
constexpr VideoMode kMode{800, 600, 32};
// Where the fake desktop puts the client area of an 800x600 window.
constexpr IntRect kClient{560, 230, 1360, 830};

// A listener that claims every hit test at its depth, under its name.
class HitClaimer : public MouseInputEventSink {
public:
    // Depth and name used for every claim this listener makes.
    HitClaimer(MouseHitDepth depth, std::string name) : depth_(depth), name_(std::move(name)) {}
    // Claims each hit test with the fixed type "TPanel"; which claim wins is up to ClaimHit.
    void OnMouseHitTest(MouseInputEventSource* /*sender*/, MouseInputEvent& event) override {
        event.ClaimHit(depth_, name_, "TPanel");
    }

private:
    MouseHitDepth depth_;
    std::string name_;
};

// Depths compare field by field, earlier fields first: {1, 5, 0} beats {1, 2, 9}, and {0, 0, 1}
// beats {-1, 9, 9}. A claim replaces the current one only if it is strictly deeper, so with equal
// depths the first claim stays. An unclaimed event behaves like depth {0, 0, 0}, so {0, 0, 0}
// itself wins nothing.
TEST(MouseInputEvent, TheDeepestClaimWinsAndTheFirstOfEqualClaimsStays) {
    struct Claim {
        MouseHitDepth depth;
        const char* name;
    };
    struct Case {
        Claim first;
        Claim second;
        const char* winner;
    };
    const Case cases[] = {
        {{{1, 5, 0}, "A"}, {{1, 2, 9}, "B"}, "A"},
        {{{1, 2, 9}, "B"}, {{1, 5, 0}, "A"}, "A"},
        {{{0, 0, 1}, "A"}, {{-1, 9, 9}, "B"}, "A"},
        {{{2, 0, 0}, "A"}, {{2, 0, 0}, "B"}, "A"},
        {{{2, 0, 0}, "B"}, {{2, 0, 0}, "A"}, "B"},
        // Not deeper than nobody's claim: the event stays unclaimed.
        {{{0, 0, 0}, "A"}, {{0, -1, 5}, "B"}, ""},
    };
    for (const Case& item : cases) {
        MouseInputEvent event;
        event.ClaimHit(item.first.depth, item.first.name, "TFirst");
        event.ClaimHit(item.second.depth, item.second.name, "TSecond");
        EXPECT_EQ(event.hitName, item.winner) << item.first.name << " then " << item.second.name;
        // hitType is set only together with a winning name, so it is empty exactly when no claim
        // won.
        EXPECT_EQ(event.hitType.empty(), std::string(item.winner).empty());
    }
}

// Indexes 0 to 2 are named, and any index outside that range, negative included, gets an empty
// name.
TEST(MouseInputEvent, ButtonNamesCoverTheThreeButtonsOnly) {
    EXPECT_EQ(GetMouseButtonName(0), "Left");
    EXPECT_EQ(GetMouseButtonName(1), "Middle");
    EXPECT_EQ(GetMouseButtonName(2), "Right");
    EXPECT_EQ(GetMouseButtonName(3), "");
    EXPECT_EQ(GetMouseButtonName(-1), "");
}

// An engine window on the fake desktop with its own input devices; the test listens to
// its relays. Input is posted as the system posts it and pumped as the main loop pumps.
class WindowInput : public testing::FakeDesktopFixture {
protected:
    // The sinks are added before the first pump so they record every event. The window is
    // activated next because an inactive window drops moves. The pointer then starts just inside
    // the client area, so PointerLeaves has an edge to cross.
    void SetUp() override {
        FakeDesktopFixture::SetUp();
        window_ = Desktop::GetInstance()->CreateNewWindow(nullptr, kMode, false, false, "Blue Lagoon");
        window_->GetMouseRelay().AddSink(&mouse_);
        window_->GetKeyboardRelay().AddSink(&keys_);
        PumpMessages(false, false);
        Send(host::win::WM_ACTIVATE, host::win::WA_ACTIVE);
        fake_->MovePointer(host::win::Point{kClient.left + 1, kClient.top + 1});
    }

    // The recorders are members destroyed before window_, so they are detached from the relays
    // before the window goes.
    void TearDown() override {
        window_->GetMouseRelay().RemoveSink(&mouse_);
        window_->GetKeyboardRelay().RemoveSink(&keys_);
        window_.Reset();
        FakeDesktopFixture::TearDown();
    }

    // The position is packed into lParam as client coordinates. The events returned are those the
    // recorder collected during this one pump.
    Events Post(std::uint32_t message, host::win::WParam buttons, int x, int y) {
        EXPECT_TRUE(host::win::PostMessage(window_->GetHandle(), message, buttons, MakeLParam(x, y)));
        PumpMessages(false, false);
        return mouse_.Take();
    }

    // Queues the message as a sent message rather than a posted one and pumps it at once.
    void Send(std::uint32_t message, host::win::WParam wParam) {
        host::win::QueueSentMessage(window_->GetHandle(), message, wParam, 0);
        PumpMessages(false, false);
    }

    // The pointer leaves the client area, as the driver reports it.
    Events PointerLeaves() {
        fake_->MovePointer(host::win::Point{kClient.right + 50, kClient.top});
        host::win::NotifyMouseLeft(window_->GetHandle());
        PumpMessages(false, false);
        return mouse_.Take();
    }

    RefCounterPtr<Window> window_;
    MouseRecorder mouse_;
    KeyRecorder keys_;
};

// The first move inside reports an enter before the move, both at the same position.
TEST_F(WindowInput, EnterAndLeaveFollowThePointerAcrossTheWindowsEdge) {
    EXPECT_EQ(Post(host::win::WM_MOUSEMOVE, 0, 10, 20), (Events{"enter 10,20", "move 10,20"}));
    EXPECT_EQ(Post(host::win::WM_MOUSEMOVE, 0, 30, 25), (Events{"move 30,25"}));
    // The delta is the step between the last two moves: (30 - 10, 25 - 20) = (20, 5).
    EXPECT_EQ(window_->GetInput().GetMouse().GetMotionDelta(), (MouseInputEventSource::Point{20, 5}));
    EXPECT_EQ(PointerLeaves(), (Events{"leave"}));
    EXPECT_FALSE(window_->GetInput().GetMouse().IsInside());
    // A drag that went out and came back: the pointer comes in again with the button down.
    fake_->MovePointer(host::win::Point{kClient.left + 5, kClient.top + 5});
    // Coming back in with MK_LBUTTON set reports the press first, at the last tracked position
    // 30,25, and only then the enter and the move.
    EXPECT_EQ(Post(host::win::WM_MOUSEMOVE, host::win::MK_LBUTTON, 5, 5),
              (Events{"down 0 30,25", "enter 5,5", "move 5,5"}));
    EXPECT_EQ(PointerLeaves(), (Events{"leave"}));
    // A second leave with the pointer already outside reports nothing.
    EXPECT_EQ(PointerLeaves(), Events{});
}

// With no move yet, the press is reported at the tracker's starting point 0,0, before the enter.
TEST_F(WindowInput, ARightPressBeforeAnyMoveEntersWithTheButtonAlreadyDown) {
    EXPECT_EQ(Post(host::win::WM_RBUTTONDOWN, host::win::MK_RBUTTON, 40, 50),
              (Events{"down 2 0,0", "enter 40,50"}));
    // The enter moved the tracked position to 40,50, which is where the release is reported.
    EXPECT_EQ(Post(host::win::WM_RBUTTONUP, 0, 40, 50), (Events{"up 2 40,50"}));
    // Button messages do not move the tracker: the press is where the last move was.
    EXPECT_EQ(Post(host::win::WM_LBUTTONDOWN, host::win::MK_LBUTTON, 60, 70), (Events{"down 0 40,50"}));
}

// After deactivation the move to 20,20 is dropped, so the presses are still reported at 10,10.
TEST_F(WindowInput, AnInactiveWindowIgnoresMovesButNotPresses) {
    Post(host::win::WM_MOUSEMOVE, 0, 10, 10);
    Send(host::win::WM_ACTIVATE, host::win::WA_INACTIVE);
    EXPECT_EQ(Post(host::win::WM_MOUSEMOVE, 0, 20, 20), Events{});
    EXPECT_EQ(Post(host::win::WM_MBUTTONDOWN, host::win::MK_MBUTTON, 20, 20), (Events{"down 1 10,10"}));
    EXPECT_EQ(Post(host::win::WM_MBUTTONUP, 0, 20, 20), (Events{"up 1 10,10"}));
}

// Button is added after Panel but claims deeper ({1, 5, 0} against {1, 2, 9}), so every event
// carries its name.
TEST_F(WindowInput, EveryEventCarriesTheDeepestClaimOfTheHitTest) {
    HitClaimer panel({1, 2, 9}, "Panel");
    HitClaimer button({1, 5, 0}, "Button");
    window_->GetMouseRelay().AddSink(&panel);
    window_->GetMouseRelay().AddSink(&button);
    EXPECT_EQ(Post(host::win::WM_MOUSEMOVE, 0, 10, 20), (Events{"enter 10,20 Button", "move 10,20 Button"}));
    EXPECT_EQ(Post(host::win::WM_LBUTTONDOWN, host::win::MK_LBUTTON, 10, 20),
              (Events{"down 0 10,20 Button"}));
    EXPECT_EQ(GetMouseHitDepth(window_->GetInput().GetMouse(), 0, 0), (MouseHitDepth{1, 5, 0}));
    window_->GetMouseRelay().RemoveSink(&button);
    window_->GetMouseRelay().RemoveSink(&panel);
}

// SetCursorPosition takes client coordinates. It reports enter and move without a pump and puts
// the system pointer at (560 + 100, 230 + 200).
TEST_F(WindowInput, PuttingThePointerSomewhereIsAMoveThere) {
    window_->SetCursorPosition(100, 200);
    EXPECT_EQ(mouse_.Take(), (Events{"enter 100,200", "move 100,200"}));
    host::win::Point pointer;
    ASSERT_TRUE(host::win::GetCursorPos(pointer));
    EXPECT_EQ(pointer, (host::win::Point{kClient.left + 100, kClient.top + 200}));
}

// The key is recorded by its engine code 37. Losing focus reports the release of that held key
// without any key-up message.
TEST_F(WindowInput, KeyMessagesReachTheKeyboardRelayAndFocusLossReleasesHeldKeys) {
    using host::win::KeyParams;
    host::win::PostMessage(window_->GetHandle(), host::win::WM_KEYDOWN, 'A',
                           host::win::MakeKeyLParam(KeyParams{30, false, false, false, false}));
    PumpMessages(false, false);
    EXPECT_EQ(keys_.Take(), Events{"down 37"});
    Send(host::win::WM_KILLFOCUS, 0);
    EXPECT_EQ(keys_.Take(), Events{"up 37"});
}

// Refuses moves alone.
class MoveFilter : public MouseInputEventFilter {
public:
    // Refuses every move event; all other kinds pass.
    bool IsMouseMoveAccepted(MouseInputEventSource* /*sender*/, const MouseInputEvent& /*event*/) override {
        return false;
    }
};

// The control relay is a sink of the window relay, so it sees every window event but forwards only
// what its filter accepts. Enter and both button events pass; the two moves are refused.
TEST_F(WindowInput, ARelayWhoseFilterRefusesMovesPassesClicksButNoMoves) {
    MoveFilter filter;
    MouseInputEventRelay control;
    control.SetFilter(&filter);
    MouseRecorder controlEvents;
    window_->GetMouseRelay().AddSink(&control);
    control.AddSink(&controlEvents);
    Post(host::win::WM_MOUSEMOVE, 0, 10, 20);
    Post(host::win::WM_LBUTTONDOWN, host::win::MK_LBUTTON, 10, 20);
    Post(host::win::WM_MOUSEMOVE, host::win::MK_LBUTTON, 15, 20);
    Post(host::win::WM_LBUTTONUP, 0, 15, 20);
    EXPECT_EQ(controlEvents.Take(), (Events{"enter 10,20", "down 0 10,20", "up 0 15,20"}));
    // Muting the relay silences it the same way.
    control.SetMuted(true);
    Post(host::win::WM_LBUTTONDOWN, host::win::MK_LBUTTON, 15, 20);
    EXPECT_EQ(controlEvents.Take(), Events{});
    // The control relay lives on this test's stack, so it is detached before the test returns.
    window_->GetMouseRelay().RemoveSink(&control);
}

}  // namespace
}  // namespace kol
