/*
 * Tests the life of a Screen against a test window and a fake clock. It covers showing, activation
 * and closing, muting of the input relays, keyboard focus and text input, open and close
 * transitions, replacement and the holders that follow it, event relays, frame stamps, bounds, and
 * clean-up on destruction. The fixture builds one context per test, and MakeScreen subscribes the
 * journaling sink to each new screen, so a test reads what happened as "name:event" lines through
 * journal.Take. PressKey presses and releases one key on the window. PresentAfter moves the fake
 * clock and presents one frame, which advances the clocks of active screens. Most tests walk a
 * table of steps and take the journal after each step.
 */
#include "engine/screens/Screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/testing/FakeClock.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/screens/tests/ScreenProbes.h"

namespace kol {
namespace {

using testing::GameContextTestEnvironment;
using testing::Journal;
using testing::JournalingScreenSink;
using testing::ProbeScreen;
using testing::TestTransition;
using testing::TestWindow;
using Lines = std::vector<std::string>;

// Journal key lines read "key 30" for this key.
constexpr EngineKeyCode kKey = 30;

class ScreenTest : public ::testing::Test {
protected:
    // A screen whose events the journal hears.
    RefCounterPtr<ProbeScreen> MakeScreen(const std::string& name) {
        RefCounterPtr<ProbeScreen> screen = MakeRef<ProbeScreen>(context, name, journal);
        // The subscription is kept in the fixture, so the journal hears the screen for the rest of
        // the test.
        subscriptions.emplace_back(screen->GetEventSource(), &sink);
        return screen;
    }

    // ProbeScreen writes only key-downs, so one press gives at most one key line per listening
    // screen.
    void PressKey() {
        window.GetInput().GetKeyboard().PressKey(kKey, false);
        window.GetInput().GetKeyboard().ReleaseKey(kKey);
    }

    // One presented frame after the engine's clock moved by the seconds.
    void PresentAfter(double seconds) {
        // The fake clock moves before the present, so the renderer measures the frame as these
        // seconds.
        clock.time += seconds;
        context->GetRenderer()->Present();
    }

    // Members are built in declaration order, so the fake clock exists before the environment, the
    // context and the window reference are made from the members above them.
    testing::FakeClock clock;
    GameContextTestEnvironment environment;
    RefCounterPtr<GameContext> context = environment.CreateContext();
    TestWindow& window = *environment.GetWindow();
    Journal journal;
    JournalingScreenSink sink{journal};
    // Declared last, so the subscriptions are destroyed first and no screen event reaches the sink
    // or journal after they are gone.
    std::vector<EventSubscription> subscriptions;
};

TEST_F(ScreenTest, ANewScreenIsHiddenInactiveMutedAndFrozen) {
    RefCounterPtr<ProbeScreen> screen = MakeScreen("a");
    EXPECT_FALSE(screen->IsShown());
    EXPECT_FALSE(screen->IsActive());
    // Visible while not shown: visibility and the shown flag are separate.
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_FALSE(screen->IsInLoop());
    EXPECT_EQ(screen->GetFrameStamp(), (ScreenFrameStamp{-1, 0}));
    EXPECT_TRUE(screen->GetKeyboardRelay().IsMuted());
    EXPECT_TRUE(screen->GetMouseRelay().IsMuted());
    EXPECT_TRUE(screen->GetTouchRelay().IsMuted());
    for (size_t index : {Screen::kOpenTransition, Screen::kCloseTransition}) {
        const ScreenTransitionDescription& description = screen->GetTransitionDescription(index);
        EXPECT_EQ(description.type, 0);
        EXPECT_EQ(description.typeName, "");
        EXPECT_EQ(description.duration, 0.0f);
        EXPECT_FALSE(description.settings);
    }
    const RendererClock& screenClock = screen->GetClock();
    // A new clock is paused once and skips its next advance, so neither the four presents nor the
    // update below move it.
    EXPECT_EQ(screenClock.pauseCount, 1);
    EXPECT_TRUE(screenClock.skip);
    EXPECT_EQ(screenClock.delta, 0.0f);

    // The key press while inactive writes nothing, so the only line is the update with zero
    // seconds.
    PressKey();
    for (int frame = 0; frame < 4; ++frame) {
        PresentAfter(0.02);
    }
    screen->Update();
    EXPECT_EQ(screenClock.time, 0.0f);
    EXPECT_EQ(journal.Take(), (Lines{"a:update 0.000000"}));
}

TEST_F(ScreenTest, ShowActivityAndCloseAreIndependent) {
    RefCounterPtr<ProbeScreen> screen = MakeScreen("a");
    struct Step {
        const char* name;
        std::function<void()> action;
        bool shown;
        bool active;
        bool muted;
        Lines lines;
    };
    // Muting follows the last call, not the two flags: the close step and the final step both end
    // hidden and active, yet only the close leaves the input muted.
    const Step steps[] = {
        {"show while inactive keeps the input muted",
         [&] { screen->Show(3); },
         true,
         false,
         true,
         {"a:on show 3", "a:show 3"}},
        {"show on a shown screen fires nothing", [&] { screen->Show(4); }, true, false, true, {}},
        {"activating a shown screen unmutes it",
         [&] { screen->SetActive(true); },
         true,
         true,
         false,
         {"a:set active", "a:on activated", "a:activated"}},
        {"activating again changes nothing",
         [&] { screen->SetActive(true); },
         true,
         true,
         false,
         {"a:set active"}},
        {"close mutes an active screen",
         [&] { screen->Close(); },
         false,
         true,
         true,
         {"a:on close", "a:close"}},
        {"close on a closed screen fires again",
         [&] { screen->Close(); },
         false,
         true,
         true,
         {"a:on close", "a:close"}},
        {"show on an active screen unmutes it",
         [&] { screen->Show(0); },
         true,
         true,
         false,
         {"a:on show 0", "a:show 0"}},
        {"deactivating mutes a shown screen",
         [&] { screen->SetActive(false); },
         true,
         false,
         true,
         {"a:set inactive", "a:on deactivated", "a:deactivated"}},
        {"close, then activating a hidden screen unmutes it",
         [&] {
             screen->Close();
             screen->SetActive(true);
         },
         false,
         true,
         false,
         {"a:on close", "a:close", "a:set active", "a:on activated", "a:activated"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.action();
        EXPECT_EQ(screen->IsShown(), step.shown);
        EXPECT_EQ(screen->IsActive(), step.active);
        EXPECT_EQ(screen->GetKeyboardRelay().IsMuted(), step.muted);
        EXPECT_EQ(screen->GetMouseRelay().IsMuted(), step.muted);
        EXPECT_EQ(screen->GetTouchRelay().IsMuted(), step.muted);
        EXPECT_EQ(journal.Take(), step.lines);
    }
}

TEST_F(ScreenTest, TheWindowsInputReachesOnlyActiveScreens) {
    RefCounterPtr<ProbeScreen> a = MakeScreen("a");
    RefCounterPtr<ProbeScreen> b = MakeScreen("b");
    // Neither screen is active yet, so the key reaches nobody.
    PressKey();
    EXPECT_EQ(journal.Take(), Lines{});
    b->SetActive(true);
    // Drops the activation lines so the next take holds only the key.
    journal.Take();
    PressKey();
    EXPECT_EQ(journal.Take(), (Lines{"b:key 30"}));
    a->SetActive(true);
    b->SetActive(false);
    journal.Take();
    PressKey();
    EXPECT_EQ(journal.Take(), (Lines{"a:key 30"}));
}

TEST_F(ScreenTest, AfterADeactivateActivatePairThePausedTimeNeverArrives) {
    RefCounterPtr<ProbeScreen> screen = MakeScreen("a");
    RendererClock& screenClock = screen->GetClock();
    screen->SetActive(true);
    PresentAfter(0.02);  // swallowed: the first advance after construction
    PresentAfter(0.02);
    PresentAfter(0.02);
    EXPECT_FLOAT_EQ(screenClock.time, 0.04f);
    EXPECT_FLOAT_EQ(screenClock.delta, 0.02f);

    // Deactivating zeroes the delta at once, and the fifteen seconds presented while paused never
    // reach the clock.
    screen->SetActive(false);
    EXPECT_EQ(screenClock.delta, 0.0f);
    for (int frame = 0; frame < 3; ++frame) {
        PresentAfter(5.0);
    }
    screen->SetActive(true);
    journal.Take();
    // The frame after the pause took long, and the first advance is the one swallowed.
    PresentAfter(5.0);
    // Traced: the time stays 0.04 through the swallowed five-second frame, so the first update
    // reports zero. The next present brings an update of 0.05 and a time of 0.09.
    screen->Update();
    PresentAfter(0.02);
    screen->Update();
    EXPECT_EQ(journal.Take(), (Lines{"a:update 0.000000", "a:update 0.050000"}));
    EXPECT_FLOAT_EQ(screenClock.time, 0.09f);
}

// Counts what a listener of the window's own relays hears.
class WindowInputCounter : public KeyboardInputEventSink,
                           public MouseInputEventSink,
                           public TouchInputEventSink {
public:
    // Each listener counts one event of its kind, and the test fires only these.
    void OnKeyDown(KeyboardInputEventSource* /*sender*/, EngineKeyCode /*key*/) override { ++heard; }
    void OnMouseLeave(MouseInputEventSource* /*sender*/) override { ++heard; }
    void OnTouchCancel(TouchInputEventSource* /*sender*/, const TouchList& /*touches*/) override { ++heard; }

    int heard = 0;
};

TEST_F(ScreenTest, DeactivatingDropsTheExclusiveCaptureOfThisScreenOnly) {
    struct Source {
        const char* name;
        // Gives the screen's relay the window's input alone; answers the subscription of the counter.
        std::function<EventSubscription(Screen&, WindowInputCounter&)> capture;
        std::function<void()> fire;
    };
    const Source sources[] = {
        {"keyboard",
         [&](Screen& screen, WindowInputCounter& counter) {
             // Each capture makes the capturing screen's relay the window relay's exclusive sink
             // and subscribes the counter to the window relay, which then hears nothing while the
             // capture lasts.
             window.GetKeyboardRelay().SetExclusiveSink(&screen.GetKeyboardRelay());
             return EventSubscription(window.GetKeyboardRelay(), &counter);
         },
         [&] { window.GetKeyboardRelay().OnKeyDown(nullptr, kKey); }},
        {"mouse",
         [&](Screen& screen, WindowInputCounter& counter) {
             window.GetMouseRelay().SetExclusiveSink(&screen.GetMouseRelay());
             return EventSubscription(window.GetMouseRelay(), &counter);
         },
         [&] { window.GetMouseRelay().OnMouseLeave(nullptr); }},
        {"touch",
         [&](Screen& screen, WindowInputCounter& counter) {
             window.GetTouchRelay().SetExclusiveSink(&screen.GetTouchRelay());
             return EventSubscription(window.GetTouchRelay(), &counter);
         },
         [&] { window.GetTouchRelay().OnTouchCancel(nullptr, {}); }},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        RefCounterPtr<ProbeScreen> capturing = MakeScreen("capturing");
        RefCounterPtr<ProbeScreen> other = MakeScreen("other");
        capturing->SetActive(true);
        other->SetActive(true);
        WindowInputCounter counter;
        // The subscription lives to the end of the iteration, across all three fires.
        const EventSubscription subscription = source.capture(*capturing, counter);
        source.fire();
        // Deactivating the other active screen leaves the capture in place, so the second fire is
        // still not heard.
        other->SetActive(false);
        source.fire();
        EXPECT_EQ(counter.heard, 0);
        // Deactivating the capturing screen ends the capture, so the counter hears the third fire
        // alone.
        capturing->SetActive(false);
        source.fire();
        EXPECT_EQ(counter.heard, 1);
    }
}

TEST_F(ScreenTest, TextInputGoesOffWithEveryDeactivationAndOnOnlyForAScreenWithAFocus) {
    for (const bool focused : {false, true}) {
        SCOPED_TRACE(focused);
        RefCounterPtr<ProbeScreen> screen = MakeScreen("a");
        KeyboardInputEventRelay field;
        if (focused) {
            screen->SetKeyboardFocus(&field);
        }
        // Cleared before each call so that only the switches made by that call are compared.
        window.textInputSwitches.clear();
        screen->SetActive(true);
        // Activation turns text input on only when a focus is set, and never records a switch off.
        EXPECT_EQ(window.textInputSwitches, focused ? std::vector<bool>{true} : std::vector<bool>{});
        window.textInputSwitches.clear();
        screen->SetActive(false);
        EXPECT_EQ(window.textInputSwitches, std::vector<bool>{false});
    }
}

// Writes the keys that the control with the focus hears.
class FocusedControl : public KeyboardInputEventSink {
public:
    FocusedControl(const std::string& name, Lines& lines) : name_(name), lines_(lines) {}
    // Writes into the journal's lines directly, so its lines interleave with the screen's in the
    // order the key reaches each.
    void OnKeyDown(KeyboardInputEventSource* /*sender*/, EngineKeyCode key) override {
        lines_.push_back(name_ + ":key " + std::to_string(key));
    }

private:
    std::string name_;
    Lines& lines_;
};

TEST_F(ScreenTest, TheKeyboardFocusHearsTheScreensKeysUntilItsOwnerClearsIt) {
    RefCounterPtr<ProbeScreen> screen = MakeScreen("a");
    screen->SetActive(true);
    KeyboardInputEventRelay first;
    KeyboardInputEventRelay second;
    FocusedControl firstControl("first", journal.lines);
    FocusedControl secondControl("second", journal.lines);
    const EventSubscription firstSubscription(first, &firstControl);
    const EventSubscription secondSubscription(second, &secondControl);
    journal.Take();

    screen->SetKeyboardFocus(&first);
    PressKey();
    // The screen hears the key before the focused relay passes it on.
    EXPECT_EQ(journal.Take(), (Lines{"a:key 30", "first:key 30"}));
    screen->SetKeyboardFocus(&second);
    PressKey();
    EXPECT_EQ(journal.Take(), (Lines{"a:key 30", "second:key 30"}));
    // Clearing a relay that is not the focus leaves the focus as it is; only clearing the current
    // focus empties it.
    screen->ClearKeyboardFocus(&first);
    EXPECT_EQ(screen->GetKeyboardFocus(), &second);
    screen->ClearKeyboardFocus(&second);
    EXPECT_EQ(screen->GetKeyboardFocus(), nullptr);
    PressKey();
    EXPECT_EQ(journal.Take(), (Lines{"a:key 30"}));
}

TEST_F(ScreenTest, AnOpenTransitionActivatesWhenItFinishesAndACloseOneDeactivatesWhenItStarts) {
    RefCounterPtr<ProbeScreen> screen = MakeScreen("a");
    const RefCounterPtr<TestTransition> open = MakeRef<TestTransition>(screen, true);
    const RefCounterPtr<TestTransition> close = MakeRef<TestTransition>(screen, false);
    struct Step {
        const char* name;
        std::function<void()> action;
        bool active;
        Lines lines;
    };
    // The open finish activates the screen and then marks it shown; the close start deactivates it
    // and then hides it. Each of these comes after the screen's own before hook and the transition
    // event.
    const Step steps[] = {
        {"open starts",
         [&] { screen->OnTransitionStarted(*open); },
         false,
         {"a:before start", "a:open started"}},
        {"open finishes",
         [&] { screen->OnTransitionFinished(*open); },
         true,
         {"a:before finish", "a:open finished", "a:set active", "a:on activated", "a:activated", "a:on shown",
          "a:shown"}},
        {"close starts",
         [&] { screen->OnTransitionStarted(*close); },
         false,
         {"a:before start", "a:close started", "a:set inactive", "a:on deactivated", "a:deactivated",
          "a:on hidden", "a:hidden"}},
        {"close finishes",
         [&] { screen->OnTransitionFinished(*close); },
         false,
         {"a:before finish", "a:close finished"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.action();
        EXPECT_EQ(screen->IsActive(), step.active);
        EXPECT_EQ(journal.Take(), step.lines);
    }
}

TEST_F(ScreenTest, ReplaceWithHandsOverTheShownFlagTheActivityAndEveryHolder) {
    struct Case {
        bool shown;
        bool active;
        Lines lines;
    };
    // With a shown, active old screen, the replacement is updated once, then the old screen is
    // deactivated before the new one is activated. With the replacement shown and the old screen
    // hidden and inactive, only the replacement line and the update appear, and the replacement
    // ends up hidden.
    const Case cases[] = {
        {true,
         true,
         {"old:replaced by new", "new:update 0.000000", "old:set inactive", "old:on deactivated",
          "old:deactivated", "new:set active", "new:on activated", "new:activated"}},
        {false, false, {"old:replaced by new", "new:update 0.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        bool oldDestroyed = false;
        RefCounterPtr<ProbeScreen> old = MakeScreen("old");
        old->destroyed = &oldDestroyed;
        RefCounterPtr<ProbeScreen> replacement = MakeScreen("new");
        if (c.shown) {
            old->Show(0);
        } else {
            replacement->Show(0);
        }
        old->SetActive(c.active);
        // Four holders in all, first and its three copies, and every one is expected to point at
        // the replacement afterwards.
        ScreenRefCounterPtr<ProbeScreen> first(old);
        std::vector<ScreenRefCounterPtr<ProbeScreen>> holders(3, first);
        journal.Take();

        old->ReplaceWith(replacement);
        EXPECT_EQ(journal.Take(), c.lines);
        EXPECT_EQ(replacement->IsShown(), c.shown);
        EXPECT_EQ(replacement->IsActive(), c.active);
        EXPECT_FALSE(old->IsActive());
        EXPECT_EQ(first.Get(), replacement.Get());
        for (const ScreenRefCounterPtr<ProbeScreen>& holder : holders) {
            EXPECT_EQ(holder.Get(), replacement.Get());
        }
        // The holders have let go of the old screen, so dropping the local reference destroys it.
        old.Reset();
        EXPECT_TRUE(oldDestroyed);
    }
}

TEST_F(ScreenTest, ReplaceWithNothingChangesNothing) {
    RefCounterPtr<ProbeScreen> screen = MakeScreen("a");
    screen->Show(0);
    screen->SetActive(true);
    ScreenRefCounterPtr<ProbeScreen> holder(screen);
    journal.Take();
    // A null replacement writes nothing and leaves the activity and the holder alone.
    screen->ReplaceWith(nullptr);
    EXPECT_EQ(journal.Take(), Lines{});
    EXPECT_TRUE(screen->IsActive());
    EXPECT_EQ(holder.Get(), screen.Get());
}

TEST_F(ScreenTest, AHolderFollowsReplacementsAfterEveryWayOfAssigningIt) {
    struct Case {
        const char* name;
        std::function<void(ScreenRefCounterPtr<ProbeScreen>&, const RefCounterPtr<ProbeScreen>&)> assign;
    };
    // Each way of assigning must leave exactly one holder reference, so the count is the local
    // pointer plus the holder.
    const Case cases[] = {
        {"the same screen again", [](auto& holder, const auto& screen) { holder = screen; }},
        {"itself", [](auto& holder, const auto&) { holder = std::as_const(holder); }},
        {"a copy of another holder",
         [](auto& holder, const auto& screen) {
             const ScreenRefCounterPtr<ProbeScreen> other(screen);
             holder = other;
         }},
        {"after a reset",
         [](auto& holder, const auto& screen) {
             holder.Reset();
             holder = screen;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefCounterPtr<ProbeScreen> screen = MakeScreen("a");
        ScreenRefCounterPtr<ProbeScreen> holder(screen);
        c.assign(holder, screen);
        EXPECT_EQ(screen->GetRefCount(), 2);
        RefCounterPtr<ProbeScreen> replacement = MakeScreen("b");
        screen->ReplaceWith(replacement);
        EXPECT_EQ(holder.Get(), replacement.Get());
        // After the replacement, only the local pointer holds the old screen.
        EXPECT_EQ(screen->GetRefCount(), 1);
    }
}

TEST_F(ScreenTest, AHolderLetGoOfAScreenNoLongerFollowsIt) {
    RefCounterPtr<ProbeScreen> screen = MakeScreen("a");
    RefCounterPtr<ProbeScreen> other = MakeScreen("b");
    ScreenRefCounterPtr<ProbeScreen> holder(screen);
    // Reassigned before the replacement, so the holder stays with other.
    holder = other;
    screen->ReplaceWith(MakeScreen("c"));
    EXPECT_EQ(holder.Get(), other.Get());
}

TEST_F(ScreenTest, ARelayPassesOnEveryEventButTheUpdateAndTheNotification) {
    RefCounterPtr<ProbeScreen> screen = MakeScreen("a");
    RefCounterPtr<ProbeScreen> replacement = MakeScreen("b");
    ScreenEventRelay relay;
    const EventSubscription relayed(screen->GetEventSource(), &relay);
    // A journal of its own for what passes the relay, with both screens named in it; the fixture's
    // journal also hears the screen directly and is not checked.
    Journal relayJournal;
    relayJournal.Name(screen.Get(), "a");
    relayJournal.Name(replacement.Get(), "b");
    JournalingScreenSink relaySink(relayJournal);
    const EventSubscription heard(relay, &relaySink);
    const RefCounterPtr<TestTransition> open = MakeRef<TestTransition>(screen, true);
    EventSourceT<ScreenEventSink>& events = screen->GetEventSource();
    struct Case {
        std::function<void()> fire;
        Lines relayed;
    };
    // Events fired straight on the screen's source; the update and the notification are the two
    // the relay does not pass on.
    const Case cases[] = {
        {[&] { events.Fire(&ScreenEventSink::OnScreenShow, screen.Get(), 2); }, {"a:show 2"}},
        {[&] { events.Fire(&ScreenEventSink::OnScreenClose, screen.Get()); }, {"a:close"}},
        {[&] { events.Fire(&ScreenEventSink::OnScreenShown, screen.Get()); }, {"a:shown"}},
        {[&] { events.Fire(&ScreenEventSink::OnScreenHidden, screen.Get()); }, {"a:hidden"}},
        {[&] { events.Fire(&ScreenEventSink::OnScreenActivated, screen.Get()); }, {"a:activated"}},
        {[&] { events.Fire(&ScreenEventSink::OnScreenDeactivated, screen.Get()); }, {"a:deactivated"}},
        {[&] { events.Fire(&ScreenEventSink::OnTransitionStarted, screen.Get(), *open); },
         {"a:open started"}},
        {[&] { events.Fire(&ScreenEventSink::OnTransitionFinished, screen.Get(), *open); },
         {"a:open finished"}},
        {[&] { events.Fire(&ScreenEventSink::OnScreenUpdate, screen.Get(), 0.5f); }, {}},
        {[&] { events.Fire(&ScreenEventSink::OnScreenReplaced, screen.Get(), replacement.Get()); },
         {"a:replaced by b"}},
        {[&] { events.Fire(&ScreenEventSink::OnScreenNotified, screen.Get(), 7); }, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        cases[i].fire();
        EXPECT_EQ(relayJournal.Take(), cases[i].relayed);
    }
}

// Counts the references of the transition it hears of.
class TransitionReferenceProbe : public ScreenEventSink {
public:
    void OnTransitionStarted(Screen* /*screen*/, ScreenTransition& transition) override {
        references = transition.GetRefCount();
    }

    int references = 0;
};

TEST_F(ScreenTest, ARelayHoldsTheTransitionWhileItsListenersHearOfIt) {
    RefCounterPtr<ProbeScreen> screen = MakeScreen("a");
    ScreenEventRelay relay;
    const EventSubscription relayed(screen->GetEventSource(), &relay);
    TransitionReferenceProbe probe;
    const EventSubscription heard(relay, &probe);
    const RefCounterPtr<TestTransition> open = MakeRef<TestTransition>(screen, true);
    screen->OnTransitionStarted(*open);
    // Two references while the listener hears: the test's own and the one the relay holds during
    // forwarding. Afterwards the test's reference is the only one.
    EXPECT_EQ(probe.references, 2);
    EXPECT_EQ(open->GetRefCount(), 1);
}

TEST_F(ScreenTest, RenderStampsTheFrameAndStartsANewLayerForEachScreen) {
    RefCounterPtr<ProbeScreen> a = MakeScreen("a");
    RefCounterPtr<ProbeScreen> b = MakeScreen("b");
    Renderer& renderer = *context->GetRenderer();
    // The first TakeDrawStamp discards what the two presents left, so the later one covers only
    // the two renders.
    PresentAfter(0.02);
    PresentAfter(0.02);
    renderer.TakeDrawStamp();
    a->Render();
    b->Render();
    // The first number, 1, is the same for both screens, and the second counts up with each screen
    // rendered in the frame.
    EXPECT_EQ(a->GetFrameStamp(), (ScreenFrameStamp{1, 1}));
    EXPECT_EQ(b->GetFrameStamp(), (ScreenFrameStamp{1, 2}));
    EXPECT_EQ(renderer.TakeDrawStamp(), (DrawStamp{1, 2, 1}));
}

// A screen smaller than the window.
class PopupScreen : public ProbeScreen {
public:
    using ProbeScreen::ProbeScreen;
    // Overriding the bounds does not change the window bounds checked below.
    FloatRect GetBounds() const override { return {10, 20, 30, 40}; }
};

TEST_F(ScreenTest, TheWindowBoundsAreTheWindowsClientAreaInWorldCoordinates) {
    // The context's world is 1024 x 768 by default.
    window.SetVideoMode({2048, 1536, 32}, false);
    RefCounterPtr<ProbeScreen> screen = MakeScreen("a");
    // A 2048 x 1536 mode still gives 1024 x 768 bounds, because they are in world units, not
    // pixels.
    EXPECT_EQ(screen->GetBounds(), (FloatRect{0, 0, 1024, 768}));
    // Made without MakeScreen, so the journal does not hear its events.
    RefCounterPtr<PopupScreen> popup = MakeRef<PopupScreen>(context, "popup", journal);
    EXPECT_EQ(popup->GetBounds(), (FloatRect{10, 20, 30, 40}));
    EXPECT_EQ(popup->GetWindowBounds(), (FloatRect{0, 0, 1024, 768}));
}

TEST_F(ScreenTest, ADestroyedScreenLeavesTheWindowsInputAndTheRenderersClocks) {
    RefCounterPtr<ProbeScreen> screen = MakeScreen("a");
    screen->SetActive(true);
    // Holds its own reference to the clock so it can be read after the screen is gone.
    const RefCounterPtr<RendererClock> screenClock(&screen->GetClock());
    PresentAfter(0.02);
    screen.Reset();
    journal.Take();
    PresentAfter(0.02);
    PresentAfter(0.02);
    PressKey();
    // The one present while active was the swallowed first advance, and the presents after
    // destruction leave the time at zero.
    EXPECT_EQ(screenClock->time, 0.0f);
    EXPECT_EQ(journal.Take(), Lines{});
}

// Hears the activation pair alone.
class ActivationRecorder : public ScreenActivationEventSink {
public:
    void OnScreenActivated(Screen* screen) override { heard.push_back({screen, true}); }
    void OnScreenDeactivated(Screen* screen) override { heard.push_back({screen, false}); }

    std::vector<std::pair<Screen*, bool>> heard;
};

TEST_F(ScreenTest, AGestureHearsTheActivationPairOfARealScreenWhileSubscribed) {
    RefCounterPtr<ProbeScreen> screen = MakeScreen("a");
    // The activation subscription goes through the gesture interface of the same object.
    GestureScreen& gestureScreen = *screen;
    ActivationRecorder recorder;
    EventSubscription subscription = gestureScreen.SubscribeToActivation(recorder);
    screen->Show(0);
    screen->SetActive(true);
    screen->SetActive(false);
    // The last activation comes after the subscription is reset and is not heard.
    subscription.Reset();
    screen->SetActive(true);
    const std::vector<std::pair<Screen*, bool>> expected{{screen.Get(), true}, {screen.Get(), false}};
    EXPECT_EQ(recorder.heard, expected);
    EXPECT_EQ(&gestureScreen.GetMouseRelay(), &screen->GetMouseRelay());
}

}  // namespace
}  // namespace kol
