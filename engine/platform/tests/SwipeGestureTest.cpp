/*
 * Drives a SwipeGesture through simulated screen input and checks which swipes it reports and
 * when. Mouse events pass from a MouseInputEventSource into the screen's mouse relay, touch events
 * from a TouchInputEventSource into its touch relay, and activation events from FakeScreenEvents
 * through a forwarder. The gesture hears all three and hands each recognized swipe to
 * SwipeRecorder. Time comes from a FakeClock that moves only when a test sets it. The expected
 * swipes pin down the distance threshold, the duration limit, the signs of the directions, when
 * one- and multi-pointer swipes are reported, and which events cancel a drag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/base/testing/FakeClock.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/platform/SwipeGesture.h"

namespace kol {

// Lets gtest print a SwipeInfo when an EXPECT_EQ fails, with the fields in the order Swipe() takes
// them. It sits in kol beside SwipeInfo, so argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const SwipeInfo& swipe) {
    return out << "direction (" << swipe.xDirection << ", " << swipe.yDirection << ") from (" << swipe.startX
               << ", " << swipe.startY << ") to (" << swipe.endX << ", " << swipe.endY << ") rotation "
               << swipe.rotationDirection << " pointers " << swipe.pointerCount;
}

namespace {

// All events of a screen, the activation pair among them, as a screen fires them.
class FakeScreenEventSink : public ScreenActivationEventSink {
public:
    // Does nothing; TheScreensOtherEventsLeaveADragAlone fires it to show that only the activation
    // pair cancels a drag.
    virtual void OnScreenUpdate(Screen* /*screen*/, float /*seconds*/) {}
};

class FakeScreenEvents : public EventSourceT<FakeScreenEventSink> {
public:
    using EventSourceT::GetSinks;

    // Slots holding nullptr are not counted, so a cleared slot does not look like a listener.
    size_t CountSinks() const { return GetSinks().size() - std::ranges::count(GetSinks(), nullptr); }
};

// A screen as the gesture sees it: its relays, and the one source of all its events.
class FakeScreen : public GestureScreen {
public:
    MouseInputEventRelay& GetMouseRelay() override { return mouse; }
    TouchInputEventRelay& GetTouchRelay() override { return touch; }
    // Each call wraps the sink in its own forwarder registered with events. The gesture keeps the
    // returned subscription, and ending that subscription is what removes the listener, as the two
    // lifetime tests check.
    EventSubscription SubscribeToActivation(ScreenActivationEventSink& sink) override {
        return EventSubscription(events,
                                 std::make_unique<ScreenActivationForwarder<FakeScreenEventSink>>(sink));
    }

    MouseInputEventRelay mouse;
    TouchInputEventRelay touch;
    FakeScreenEvents events;
};

class SwipeRecorder : public GestureEventSink {
public:
    void OnGestureRecognized(Gesture* /*gesture*/, const SwipeInfo& swipe) override {
        swipes.push_back(swipe);
    }

    std::vector<SwipeInfo> swipes;
};

// Arguments follow SwipeInfo's field order: the two direction signs, the start point, the end
// point, then rotation and pointer count. These last two default to 0 and 1, which is a plain
// one-button drag.
SwipeInfo Swipe(int x, int y, int startX, int startY, int endX, int endY, int rotation = 0,
                int pointers = 1) {
    return SwipeInfo{x, y, startX, startY, endX, endY, rotation, pointers};
}

// Ids count from 0 in list order, so a finger keeps its id between calls only while it stays at
// the same place in the list.
TouchList Touches(std::initializer_list<std::pair<int, int>> points) {
    TouchList touches;
    int id = 0;
    for (const auto& [x, y] : points) {
        TouchInputEvent touch;
        touch.x = x;
        touch.y = y;
        touch.touchId = id++;
        touches.push_back(touch);
    }
    return touches;
}

// A swipe gesture over a screen fed by a mouse tracker, with the clock standing still
// unless a test moves it.
class SwipeGestureTest : public ::testing::Test {
protected:
    // The tracker feeds the screen's mouse relay before the gesture exists. TearDown undoes the
    // three steps in reverse and takes the recorder off before the gesture is released.
    void SetUp() override {
        tracker_.AddSink(&screen_.mouse);
        gesture_ = MakeRef<SwipeGesture>(screen_);
        gesture_->AddSink(&recorder_);
    }

    void TearDown() override {
        gesture_->RemoveSink(&recorder_);
        gesture_.Reset();
        tracker_.RemoveSink(&screen_.mouse);
    }

    // UpdateButtons with no button held, followed by Move, puts the cursor on the press point
    // before the button goes down.
    void Press(int x, int y) {
        tracker_.UpdateButtons({}, x, y);
        tracker_.Move(x, y);
        tracker_.SendButtonDown(0);
    }

    // Moves in steps of at most one pixel along each axis, as a drag does.
    void DragTo(int x, int y) {
        MouseInputEventSource::Point at = tracker_.GetPosition();
        while (at.x != x || at.y != y) {
            // Each expression is +1, 0 or -1, the sign of the distance still left on that axis.
            // From (100,100) to (124,105), the first five moves go diagonally and the next
            // nineteen along x only.
            at.x += (x > at.x) - (x < at.x);
            at.y += (y > at.y) - (y < at.y);
            tracker_.Move(at.x, at.y);
        }
    }

    void Release() { tracker_.SendButtonUp(0); }

    // Declared first, so it is built before and destroyed after the gesture whose timing the tests
    // move through it.
    testing::FakeClock clock_;
    FakeScreen screen_;
    MouseInputEventSource tracker_;
    RefCounterPtr<SwipeGesture> gesture_;
    SwipeRecorder recorder_;
};

// At (124,105) the drag is about 24.5 pixels from the press, and at (125,106) about 25.7. So the
// straight-line threshold of 25 is crossed by the single move after DragTo. A drag to the right
// gives an x direction of -1.
TEST_F(SwipeGestureTest, AStraightDragIsReportedAtTheMoveThatReachesTheMinimumDistance) {
    Press(100, 100);
    DragTo(124, 105);
    EXPECT_TRUE(recorder_.swipes.empty());
    tracker_.Move(125, 106);
    ASSERT_EQ(recorder_.swipes.size(), 1u);
    EXPECT_EQ(recorder_.swipes[0], Swipe(-1, 0, 100, 100, 125, 106));
    // The rest of the drag and the release report nothing more.
    DragTo(160, 110);
    Release();
    EXPECT_EQ(recorder_.swipes.size(), 1u);
}

TEST_F(SwipeGestureTest, DirectionsFollowTheAxisTheDragMainlyTakes) {
    struct Case {
        int endX;
        int endY;
        SwipeInfo expected;
    };
    // Each end point is where the stepping loop stands when the swipe is first reported. For
    // (160,110) the loop takes 60 steps, and step 25 gives (125, 100 + 10*25/60) = (125,104). The
    // signs are those of start minus end, so rightward is -1 on x and upward (smaller y) is +1 on
    // y.
    const Case cases[] = {
        {160, 110, Swipe(-1, 0, 100, 100, 125, 104)},
        {100, 40, Swipe(0, 1, 100, 100, 100, 75)},     // straight up: no horizontal part at all
        {100, 160, Swipe(0, -1, 100, 100, 100, 125)},  // straight down
        {40, 100, Swipe(1, 0, 100, 100, 75, 100)},
        {140, 140, Swipe(-1, -1, 100, 100, 118, 118)},  // exactly diagonal: both
    };
    for (const Case& item : cases) {
        Press(100, 100);
        const int steps = std::max(std::abs(item.endX - 100), std::abs(item.endY - 100));
        // The loop stops as soon as a swipe is recorded, so the Release adds nothing and the next
        // case starts clean.
        for (int step = 1; step <= steps && recorder_.swipes.empty(); ++step) {
            tracker_.Move(100 + (item.endX - 100) * step / steps, 100 + (item.endY - 100) * step / steps);
        }
        Release();
        ASSERT_EQ(recorder_.swipes.size(), 1u) << item.endX << "," << item.endY;
        EXPECT_EQ(recorder_.swipes[0], item.expected);
        recorder_.swipes.clear();
    }
}

// Twenty pixels stay below the threshold, both while the gesture runs and when TestSwipe is asked
// about the same end point. After the false answer, the test expects pointerCount to read 0.
TEST_F(SwipeGestureTest, AShortDragReportsNothing) {
    Press(100, 100);
    DragTo(120, 100);
    Release();
    EXPECT_TRUE(recorder_.swipes.empty());
    SwipeInfo swipe;
    EXPECT_FALSE(gesture_->TestSwipe(120, 100, swipe));
    EXPECT_EQ(swipe.pointerCount, 0);
}

// The first drag reaches its 25th pixel 0.6 seconds after the press and is dropped. The second
// press starts at the clock's new time, so 0.4 seconds later it still counts. The limit therefore
// lies between 0.4 and 0.6 seconds.
TEST_F(SwipeGestureTest, ASlowDragIsNoSwipe) {
    Press(100, 100);
    DragTo(110, 100);
    clock_.time += 0.6;
    DragTo(160, 100);
    Release();
    EXPECT_TRUE(recorder_.swipes.empty());
    // Within the time a later gesture counts again.
    Press(100, 100);
    clock_.time += 0.4;
    DragTo(130, 100);
    EXPECT_EQ(recorder_.swipes.size(), 1u);
}

// With two buttons down, the swipe counts two pointers and is held back until a button goes up,
// even after 40 pixels. Meanwhile TestSwipe answers for any end point it is given: true at
// (100,140), false at (100,110), only 10 pixels away.
TEST_F(SwipeGestureTest, ListenersMayAskDuringADragWhetherItIsASwipeYet) {
    // No Move precedes the buttons here; the expected start shows that the position given to
    // UpdateButtons is where the drag begins.
    tracker_.UpdateButtons({}, 100, 100);
    tracker_.SendButtonDown(0);
    tracker_.SendButtonDown(2);  // the second button counts as a second pointer
    DragTo(100, 140);
    EXPECT_TRUE(recorder_.swipes.empty());
    SwipeInfo swipe;
    EXPECT_TRUE(gesture_->TestSwipe(100, 140, swipe));
    EXPECT_EQ(swipe, Swipe(0, -1, 100, 100, 100, 140, 0, 2));
    EXPECT_FALSE(gesture_->TestSwipe(100, 110, swipe));
    tracker_.SendButtonUp(0);
    ASSERT_EQ(recorder_.swipes.size(), 1u);
    EXPECT_EQ(recorder_.swipes[0], Swipe(0, -1, 100, 100, 100, 140, 0, 2));
}

TEST_F(SwipeGestureTest, ASmallCircleIsReportedAtReleaseWithItsSenseOfTurning) {
    Press(100, 100);
    // Most of a circle of radius 12 through the press point: it never gets 25 pixels away.
    for (int degrees = 20; degrees <= 280; degrees += 20) {
        const double angle = degrees * std::numbers::pi / 180.0;
        tracker_.Move(88 + static_cast<int>(std::lround(12 * std::cos(angle))),
                      100 + static_cast<int>(std::lround(12 * std::sin(angle))));
    }
    EXPECT_TRUE(recorder_.swipes.empty());
    Release();
    ASSERT_EQ(recorder_.swipes.size(), 1u);
    EXPECT_EQ(recorder_.swipes[0].rotationDirection, 1);
    EXPECT_EQ(recorder_.swipes[0].xDirection, 0);
    EXPECT_EQ(recorder_.swipes[0].yDirection, 0);
}

// Leave, then UpdateButtons with the first button still held, brings the cursor back with the
// button down, yet the cancelled drag does not resume. The loop fires each activation event on its
// own, showing that either one alone cancels.
TEST_F(SwipeGestureTest, LeavingTheWindowOrTheScreenGoingCancelsTheDrag) {
    Press(100, 100);
    DragTo(110, 100);
    tracker_.Leave();
    tracker_.UpdateButtons({true, false, false}, 110, 100);
    DragTo(160, 100);
    Release();
    EXPECT_TRUE(recorder_.swipes.empty());

    for (auto event :
         {&ScreenActivationEventSink::OnScreenDeactivated, &ScreenActivationEventSink::OnScreenActivated}) {
        Press(100, 100);
        DragTo(110, 100);
        screen_.events.Fire(event, nullptr);
        DragTo(160, 100);
        Release();
        EXPECT_TRUE(recorder_.swipes.empty());
    }
}

TEST_F(SwipeGestureTest, TheScreensOtherEventsLeaveADragAlone) {
    Press(100, 100);
    DragTo(110, 100);
    // The update event reaches the gesture through the same events source, yet the drag goes on to
    // 60 pixels and is reported.
    screen_.events.Fire(&FakeScreenEventSink::OnScreenUpdate, nullptr, 0.016f);
    DragTo(160, 100);
    EXPECT_EQ(recorder_.swipes.size(), 1u);
}

TEST_F(SwipeGestureTest, AGoneGestureLeavesNoListenerOnTheScreen) {
    {
        // A second gesture over the same screen adds a second activation listener. When its last
        // reference goes at the end of the block, the count drops back to the fixture's one.
        const auto second = MakeRef<SwipeGesture>(screen_);
        EXPECT_EQ(screen_.events.CountSinks(), 2u);
    }
    EXPECT_EQ(screen_.events.CountSinks(), 1u);
    Press(100, 100);
    DragTo(110, 100);
    screen_.events.Fire(&ScreenActivationEventSink::OnScreenDeactivated, nullptr);
    DragTo(160, 100);
    EXPECT_TRUE(recorder_.swipes.empty()) << "the remaining gesture still hears the screen";
}

// Under AddressSanitizer: the gesture's subscriptions end without reaching
// the screen that has gone.
TEST(SwipeGestureLifetime, AGestureMayOutliveItsScreen) {
    auto screen = std::make_unique<FakeScreen>();
    auto gesture = MakeRef<SwipeGesture>(*screen);
    // The screen goes first, so releasing the gesture on the next line is the step that would
    // reach the destroyed screen.
    screen.reset();
    gesture.Reset();
}

TEST_F(SwipeGestureTest, TwoFingersAreReportedWhenTheyLiftAndAPinchNever) {
    TouchInputEventSource touch;
    touch.AddSink(&screen_.touch);
    // Two fingers 20 pixels apart are measured at their centre, from (110,100) to (110,60). The
    // swipe is reported only at OnTouchEnd, with pointer count 2 and the upward y sign +1.
    touch.Fire(&TouchInputEventSink::OnTouchBegin, &touch, Touches({{100, 100}, {120, 100}}));
    for (int y = 99; y >= 60; --y) {
        touch.Fire(&TouchInputEventSink::OnTouchMove, &touch, Touches({{100, y}, {120, y}}));
    }
    EXPECT_TRUE(recorder_.swipes.empty());
    touch.Fire(&TouchInputEventSink::OnTouchEnd, &touch, Touches({{100, 60}, {120, 60}}));
    ASSERT_EQ(recorder_.swipes.size(), 1u);
    EXPECT_EQ(recorder_.swipes[0], Swipe(0, 1, 110, 100, 110, 60, 0, 2));

    recorder_.swipes.clear();
    touch.Fire(&TouchInputEventSink::OnTouchBegin, &touch, Touches({{100, 100}, {120, 100}}));
    // The fingers spread symmetrically, so the centre stays at (110,100) although each finger
    // moves 60 pixels.
    for (int step = 1; step <= 60; ++step) {
        touch.Fire(&TouchInputEventSink::OnTouchMove, &touch,
                   Touches({{100 - step, 100}, {120 + step, 100}}));
    }
    touch.Fire(&TouchInputEventSink::OnTouchEnd, &touch, Touches({{40, 100}, {180, 100}}));
    // An emptied touch list at the end is measured as the last centre.
    touch.Fire(&TouchInputEventSink::OnTouchBegin, &touch, Touches({{100, 100}}));
    touch.Fire(&TouchInputEventSink::OnTouchEnd, &touch, TouchList{});
    EXPECT_TRUE(recorder_.swipes.empty());
    // The touch source is local, so its sink is taken off the screen's relay before the test ends.
    touch.RemoveSink(&screen_.touch);
}

// The project file sets a 50-pixel minimum distance and a 2-second limit. With the clock set to
// 1.5 between press and moves, the drag stays within the limit; 40 pixels is still short and 50
// pixels is reported. The gesture is made after the data is written.
TEST(SwipeGestureSettings, TheDistanceAndAngleComeFromTheGameParameters) {
    testing::LoaderDataFolder data;
    data.WriteGameData("xml/project.xml",
                       "<project><GameParameters><Gestures><SwipeMinDistance>50</SwipeMinDistance>"
                       "<SwipeMaxDuration>2</SwipeMaxDuration></Gestures></GameParameters></project>");
    testing::FakeClock clock;
    FakeScreen screen;
    MouseInputEventSource tracker;
    tracker.AddSink(&screen.mouse);
    SwipeRecorder recorder;
    {
        const auto gesture = MakeRef<SwipeGesture>(screen);
        gesture->AddSink(&recorder);
        tracker.UpdateButtons({}, 100, 100);
        tracker.SendButtonDown(0);
        clock.time = 1.5;
        tracker.Move(140, 100);
        EXPECT_TRUE(recorder.swipes.empty());
        tracker.Move(150, 100);
        EXPECT_EQ(recorder.swipes.size(), 1u);
        // The recorder is removed inside the block, before the gesture it listens to goes away.
        gesture->RemoveSink(&recorder);
    }
    tracker.RemoveSink(&screen.mouse);
}

}  // namespace
}  // namespace kol
