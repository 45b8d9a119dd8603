/*
 * Checks how input reaches T-controls: which controls get mouse events when they refuse input,
 * their screen is inactive, their container is disabled or an allow list is active. It also covers
 * how control events travel from nested controls through the list's TControlList to the screen,
 * how keyboard focus moves, and which settings the loader refuses. The fixture loads test controls
 * into an object list and sends raw mouse and key events through the window's relays. The
 * inherited journal records each control's events as Kind:Id entries, which Recorded filters by
 * kind.
 */
#include "engine/ui/TControl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/ui/TControlList.h"
#include "engine/ui/TObjectLoader.h"
#include "engine/ui/testing/TestControl.h"
#include "engine/ui/tests/TObjectListTestSupport.h"

namespace kol {
namespace {

using testing::IdsOf;
using testing::TestContainer;
using testing::TestControl;

using Entries = std::vector<std::string>;

// Writes "Click:<id>" for each button click it hears, and the other events by kind.
class RecordingControlListSink : public TControlListEventSink {
public:
    void OnButtonClick(TControl& button) override { events.push_back("Click:" + button.GetId()); }
    // Records the request and vetoes every checkbox change, which the list test reads back through
    // allow.
    void OnCheckBoxChanging(TControl& checkBox, bool& allow) override {
        events.push_back("Changing:" + checkBox.GetId());
        allow = false;
    }
    void OnEditTextChanged(TControl& edit) override { events.push_back("Text:" + edit.GetId()); }

    std::vector<std::string> events;
};

// Writes the kind of every mouse event it hears.
class RecordingMouseSink : public MouseInputEventSink {
public:
    void OnMouseDown(MouseInputEventSource*, const MouseButtonEvent&) override {
        events.push_back("MouseDown");
    }
    void OnMouseUp(MouseInputEventSource*, const MouseButtonEvent&) override { events.push_back("MouseUp"); }
    void OnMouseMove(MouseInputEventSource*, const MouseInputEvent&) override {
        events.push_back("MouseMove");
    }
    void OnMouseEnter(MouseInputEventSource*, const MouseInputEvent&) override {
        events.push_back("MouseEnter");
    }
    void OnMouseLeave(MouseInputEventSource*) override { events.push_back("MouseLeave"); }
    void OnMouseHitTest(MouseInputEventSource*, MouseInputEvent&) override { events.push_back("HitTest"); }

    std::vector<std::string> events;
};

class TControlTest : public testing::TObjectListTest {
protected:
    // Activates the screen for every test, since an inactive screen's controls get no input.
    TControlTest() { bed.GetScreen().SetActive(true); }

    // Every mouse event, as the window's mouse would send them.
    void SendMouseEvents() {
        MouseInputEventRelay& mouse = bed.GetContext().GetWindow()->GetMouseRelay();
        // A default event with no source is enough for the loaded controls to react. The calls run
        // in the order of a real visit: hit test and entry before the buttons, leave after.
        MouseInputEvent event;
        mouse.OnMouseHitTest(nullptr, event);
        mouse.OnMouseEnter(nullptr, event);
        mouse.OnMouseMove(nullptr, event);
        mouse.OnMouseDown(nullptr, MouseButtonEvent{});
        mouse.OnMouseUp(nullptr, MouseButtonEvent{});
        mouse.OnMouseLeave(nullptr);
    }

    void PressKey() { bed.GetContext().GetWindow()->GetKeyboardRelay().OnKeyDown(nullptr, EngineKeyCode{}); }

    // The journal's entries of one kind.
    Entries Recorded(const std::string& kind) const {
        Entries entries;
        for (const std::string& entry : journal.GetEntries()) {
            // The kind is matched with its colon, so MouseDown picks MouseDown:Inner and not a
            // longer kind that shares the prefix.
            if (entry.starts_with(kind + ":")) {
                entries.push_back(entry);
            }
        }
        return entries;
    }
};

const Entries kAllMouseEvents = {"HitTest", "MouseEnter", "MouseMove", "MouseDown", "MouseUp", "MouseLeave"};

TEST_F(TControlTest, AControlThatRefusesInputGetsNoMouseEventWhileItsScreenDoes) {
    const RefCounterPtr<TObjectList> list = Load("<TTestControl><Open/><Closed/></TTestControl>");
    RecordingMouseSink screenSink;
    const EventSubscription subscription(bed.GetScreen().GetMouseRelay(), &screenSink);
    ASSERT_EQ(IdsOf(list->GetObjects()), (Entries{"Open", "Closed"}));
    // Closed refuses input after loading; the screen's own sink still gets all six events, while
    // only Open records any.
    Find<TestControl>(*list, "Closed")->RefuseInput();
    SendMouseEvents();
    EXPECT_EQ(screenSink.events, kAllMouseEvents);
    EXPECT_EQ(journal.GetEntries(), (Entries{"HitTest:Open", "MouseEnter:Open", "MouseMove:Open",
                                             "MouseDown:Open", "MouseUp:Open", "MouseLeave:Open"}));
}

TEST_F(TControlTest, AMutedScreensControlsGetNoInput) {
    const RefCounterPtr<TObjectList> list = Load("<TTestControl><Open/></TTestControl>");
    // Deactivating the screen silences every control.
    bed.GetScreen().SetActive(false);
    SendMouseEvents();
    EXPECT_TRUE(journal.GetEntries().empty());
}

TEST_F(TControlTest, AContainerThatIsDisabledOrRefusesInputBlocksItsChildren) {
    const struct {
        const char* containerKeys;
        bool refuse;
        bool childTakesInput;
    } cases[] = {
        {"", false, true},
        {"<Enabled>false</Enabled>", false, false},
        {"", true, false},
    };
    for (const auto& c : cases) {
        const RefCounterPtr<TObjectList> list =
            Load("<TTestContainer><Box>" + std::string(c.containerKeys) +
                 "<TTestControl><Inner/></TTestControl></Box></TTestContainer>");
        const RefCounterPtr<TestContainer> box = Find<TestContainer>(*list, "Box");
        if (c.refuse) {
            box->RefuseInput();
        }
        RefCounterPtr<TestControl> inner;
        ASSERT_TRUE(list->FindObjectRecursive("Inner", inner));
        // Inner's parent is the container itself, so a disabled or refusing Box leaves Inner
        // unable to take input and without a MouseDown.
        EXPECT_EQ(inner->GetParentLink(), box.Get());
        EXPECT_EQ(inner->IsInputEnabled(), c.childTakesInput) << c.containerKeys << c.refuse;
        journal.Clear();
        SendMouseEvents();
        EXPECT_EQ(Recorded("MouseDown"), c.childTakesInput ? Entries{"MouseDown:Inner"} : Entries{})
            << c.containerKeys << c.refuse;
    }
}

TEST_F(TControlTest, TheAllowListLetsOnlyListedControlsAndContainersTakeInput) {
    const RefCounterPtr<TObjectList> list =
        Load("<TTestControl><Listed/><Other/></TTestControl><TTestContainer><Box/></TTestContainer>");
    InputAllowList& allowList = bed.GetContext().GetInputAllowList();
    allowList.names = {"Listed"};
    const auto accepts = [&](const char* id) { return Find<TControl>(*list, id)->IsInputEnabled(); };
    // The names alone do nothing until enabled is set. After that, Listed passes, Other is
    // blocked, and the container Box passes though it is not listed.
    EXPECT_TRUE(accepts("Other"));
    allowList.enabled = true;
    EXPECT_TRUE(accepts("Listed"));
    EXPECT_FALSE(accepts("Other"));
    EXPECT_TRUE(accepts("Box"));
    journal.Clear();
    SendMouseEvents();
    EXPECT_EQ(Recorded("MouseUp"), Entries{"MouseUp:Listed"});
    // The context, the list's owner, may let every object through.
    bed.GetContext().SetPassingAllInput(true);
    EXPECT_TRUE(accepts("Other"));
}

TEST_F(TControlTest, AClickOnANestedControlReachesTheScreenThroughTheControlList) {
    const RefCounterPtr<TObjectList> list = Load(
        "<TTestControl><Top/></TTestControl><TTestContainer><Outer><TTestContainer><Inner>"
        "<TTestControl><Deep/></TTestControl></Inner></TTestContainer></Outer></TTestContainer>");
    RecordingControlListSink screenSink;
    const EventSubscription subscription(list->GetControlList().GetControlEvents(), &screenSink);
    bed.GetContext().GetWindow()->GetMouseRelay().OnMouseUp(nullptr, MouseButtonEvent{});
    // Each test control reports a click on mouse up, and both the top-level Top and the
    // twice-nested Deep reach the screen's sink through the list, in load order.
    EXPECT_EQ(screenSink.events, (Entries{"Click:Top", "Click:Deep"}));

    // An object that leaves the list is disconnected; one that joins it is connected at once.
    const RefCounterPtr<TObjectBase> outer = list->GetObjects()[1];
    // Index 1 is the Outer container, the second loaded object, and removing it takes Deep's
    // events out of the list's reach.
    list->Remove(*outer);
    screenSink.events.clear();
    bed.GetContext().GetWindow()->GetMouseRelay().OnMouseUp(nullptr, MouseButtonEvent{});
    EXPECT_EQ(screenSink.events, Entries{"Click:Top"});
    // Inserting before nullptr puts Outer back, and Deep is reconnected at once.
    list->InsertObjectsBefore({outer}, nullptr);
    screenSink.events.clear();
    bed.GetContext().GetWindow()->GetMouseRelay().OnMouseUp(nullptr, MouseButtonEvent{});
    EXPECT_EQ(screenSink.events, (Entries{"Click:Top", "Click:Deep"}));
}

TEST_F(TControlTest, TheControlListPassesEveryEventOnUnchanged) {
    const RefCounterPtr<TObjectList> list = Load("<TTestControl><Box/></TTestControl>");
    RecordingControlListSink screenSink;
    TControlList& controls = list->GetControlList();
    const EventSubscription subscription(controls.GetControlEvents(), &screenSink);
    TControl& box = *Find<TControl>(*list, "Box");
    bool allow = true;
    // Calling the list's own handlers directly shows that it forwards them unchanged, including
    // the sink's veto written into allow.
    controls.OnCheckBoxChanging(box, allow);
    controls.OnEditTextChanged(box);
    EXPECT_EQ(screenSink.events, (Entries{"Changing:Box", "Text:Box"}));
    EXPECT_FALSE(allow);
}

TEST_F(TControlTest, TheKeyboardFocusMovesBetweenControlsAndGoesWithItsControl) {
    const RefCounterPtr<TObjectList> list = Load("<TTestControl><First/><Second/></TTestControl>");
    const RefCounterPtr<TestControl> first = Find<TestControl>(*list, "First");
    RefCounterPtr<TestControl> second = Find<TestControl>(*list, "Second");
    // No control has focus yet, so the key goes nowhere.
    PressKey();
    EXPECT_EQ(Recorded("KeyDown"), Entries{});
    first->Focus();
    PressKey();
    EXPECT_EQ(Recorded("KeyDown"), Entries{"KeyDown:First"});
    second->Focus();
    EXPECT_FALSE(first->HasFocus());
    EXPECT_TRUE(second->HasFocus());
    journal.Clear();
    PressKey();
    EXPECT_EQ(Recorded("KeyDown"), Entries{"KeyDown:Second"});

    // Removing the focused control and dropping the test's reference clears the screen's focus,
    // and keys go nowhere again.
    list->Remove(*second);
    second.Reset();
    EXPECT_EQ(bed.GetScreen().GetKeyboardFocus(), nullptr);
    journal.Clear();
    PressKey();
    EXPECT_EQ(Recorded("KeyDown"), Entries{});
    // A control that goes without the focus leaves it where it is.
    first->Focus();
    Load("<TTestControl><Third/></TTestControl>");
    EXPECT_TRUE(first->HasFocus());
}

TEST_F(TControlTest, AContainerThatCopiesItsOwnScreenIsRefused) {
    EXPECT_EQ(testing::ThrownMessage([&] {
                  // A container whose copy_contents names the screen that holds it is refused. The
                  // message names the copied path and the container's own path.
                  Load("<TTestContainer><Box copy_contents='project/Screens/Test'/></TTestContainer>");
              }),
              "T-object settings copy a node that holds them: copy_contents = project/Screens/Test "
              "(project/Screens/Test/TTestContainer/Box).");
    // Through two containers that copy each other's group.
    EXPECT_EQ(testing::ThrownMessage([&] {
                  // Start copies A, A's X copies B, and B's Y copies A again; the error names Y,
                  // where the loop closes.
                  Load(
                      "<A><TTestContainer><X copy_contents='project/Screens/Test/B'/></TTestContainer></A>"
                      "<B><TTestContainer><Y copy_contents='project/Screens/Test/A'/></TTestContainer></B>"
                      "<TTestContainer><Start copy_contents='project/Screens/Test/A'/></TTestContainer>");
              }),
              "T-object settings copy a node that holds them: copy_contents = project/Screens/Test/A "
              "(project/Screens/Test/B/TTestContainer/Y).");
}

TEST_F(TControlTest, ContainersCountTowardsTheNestingLimit) {
    std::string open;
    std::string close;
    // The open tags grow at their end and the close tags at their front, so C0 is outermost and
    // the finished document nests exactly kMaxTObjectGroupDepth containers, each adding to the
    // depth the loader counts.
    for (int level = 0; level < impl::kMaxTObjectGroupDepth; ++level) {
        open += "<TTestContainer><C" + std::to_string(level) + ">";
        close = "</C" + std::to_string(level) + "></TTestContainer>" + close;
    }
    EXPECT_THAT(testing::ThrownMessage([&] { Load(open + close); }),
                ::testing::HasSubstr("T-object groups are nested deeper than 64 levels (project/Screens/Test/"
                                     "TTestContainer/C0/TTestContainer/C1/"));
}

}  // namespace
}  // namespace kol
