/*
 * Tests a CompositeScreen and its ScreenList with ProbeScreen children that write their calls into
 * one shared journal, while a sink listening on the list records the events it relays. Each test
 * starts from a fresh context with a recording renderer and compares journal lines, counts or ids
 * with the expected order. The cases cover id allocation, activation passed from owner to child,
 * event relay, visibility and transparency, render layering, shares of reload progress, removal by
 * predicate, and changes made to the list during an update pass.
 */
#include "engine/screens/CompositeScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/screens/ScreenList.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "engine/screens/tests/ScreenProbes.h"

namespace kol {
namespace {

using testing::GameContextTestEnvironment;
using testing::Journal;
using testing::JournalingScreenSink;
using testing::ProbeScreen;
using Lines = std::vector<std::string>;

class CompositeScreenTest : public ::testing::Test {
protected:
    // Every child writes into the fixture's one journal under its own name.
    RefCounterPtr<ProbeScreen> MakeChild(const std::string& name) {
        return MakeRef<ProbeScreen>(context, name, journal);
    }

    // The lines of one kind of entry ("render", "update ...") in order.
    Lines LinesWith(const std::string& part) {
        // Take also serves the tests to discard earlier lines, so this call drops the lines that
        // do not match along with taking those that do.
        Lines matching;
        for (const std::string& line : journal.Take()) {
            if (line.find(part) != std::string::npos) {
                matching.push_back(line);
            }
        }
        return matching;
    }

    // Members initialise in declaration order: the environment before its context, the context
    // before the composite, and the list reference before the subscription that listens on it.
    GameContextTestEnvironment environment;
    RefCounterPtr<GameContext> context = environment.CreateContext();
    Journal journal;
    RefCounterPtr<CompositeScreen> composite = MakeRef<CompositeScreen>(context);
    ScreenList& list = composite->GetScreenList();
    JournalingScreenSink listListener{journal};
    const EventSubscription listened{list, &listListener};
};

TEST_F(CompositeScreenTest, IdsKeepGrowingAcrossListsAndAreNeverReused) {
    const RefCounterPtr<CompositeScreen> other = MakeRef<CompositeScreen>(context);
    // Ids come from one counter across both lists: with first = n, b gets n+1, c gets n+2, and
    // after c is removed d gets n+3, not n+2.
    const int32_t first = list.Add(MakeChild("a"));
    const int32_t second = other->GetScreenList().Add(MakeChild("b"));
    const int32_t third = list.Add(MakeChild("c"));
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);
    list.Remove(third);
    const int32_t fourth = list.Add(MakeChild("d"));
    EXPECT_EQ(fourth, first + 3);
    EXPECT_EQ(list.GetIds(), (std::vector<int32_t>{first, fourth}));
}

TEST_F(CompositeScreenTest, AnAddedChildTakesTheOwnersActiveState) {
    struct Case {
        bool ownerActive;
        bool childActive;
    };
    // All four owner and child combinations, so the child's own earlier state never survives the
    // add.
    for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(std::to_string(c.ownerActive) + " " + std::to_string(c.childActive));
        composite->SetActive(c.ownerActive);
        const RefCounterPtr<ProbeScreen> child = MakeChild("child");
        child->SetActive(c.childActive);
        list.Add(child);
        EXPECT_EQ(child->IsActive(), c.ownerActive);
        // Emptying the list between cases makes each case add to an empty list.
        list.Clear();
    }
}

TEST_F(CompositeScreenTest, RemoveKeepsTheChildActiveAndClearDeactivatesEveryChild) {
    composite->SetActive(true);
    const RefCounterPtr<ProbeScreen> removed = MakeChild("removed");
    const RefCounterPtr<ProbeScreen> a = MakeChild("a");
    const RefCounterPtr<ProbeScreen> b = MakeChild("b");
    const int32_t removedId = list.Add(removed);
    list.Add(a);
    list.Add(b);
    list.Remove(removedId);
    // Removing an id twice and removing -1 leave the list unchanged, at two children.
    list.Remove(removedId);
    list.Remove(-1);
    EXPECT_TRUE(removed->IsActive());
    EXPECT_EQ(list.GetCount(), 2u);
    // Discards the lines of the adds and removes so only what Clear produces is checked.
    journal.Take();
    list.Clear();
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(list.GetCount(), 0u);
    // The list relayed the deactivations, then stopped listening.
    EXPECT_EQ(LinesWith(":deactivated"), (Lines{"a:deactivated", "b:deactivated"}));
    // The activation now shows only the child's own lines, with no relayed "activated" line.
    a->SetActive(true);
    EXPECT_EQ(journal.Take(), (Lines{"a:set active", "a:on activated"}));
}

TEST_F(CompositeScreenTest, TheListRelaysItsChildrensEventsButNotTheirUpdatesOrNotifications) {
    const RefCounterPtr<ProbeScreen> child = MakeChild("child");
    list.Add(child);
    journal.Take();
    child->Show(2);
    // The update writes no line, and the list's notify reaches the child without a relayed
    // "notified" line.
    child->Update();
    list.Notify(5);
    child->Close();
    EXPECT_EQ(journal.Take(),
              (Lines{"child:on show 2", "child:show 2", "child:notify 5", "child:on close", "child:close"}));
}

TEST_F(CompositeScreenTest, NotifyReachesEachChildThenItsOwnListeners) {
    const RefCounterPtr<ProbeScreen> a = MakeChild("a");
    const RefCounterPtr<ProbeScreen> b = MakeChild("b");
    list.Add(a);
    list.Add(b);
    JournalingScreenSink direct(journal);
    const EventSubscription onA(a->GetEventSource(), &direct);
    const EventSubscription onB(b->GetEventSource(), &direct);
    journal.Take();
    // Each child is notified and its own listeners hear of it before the next child is reached.
    composite->Notify(9);
    EXPECT_EQ(journal.Take(), (Lines{"a:notify 9", "a:notified 9", "b:notify 9", "b:notified 9"}));
}

TEST_F(CompositeScreenTest, AnInvisibleChildIsNeitherUpdatedNorPreparedNorDrawnAndDoesNotHideWhatIsBelow) {
    const RefCounterPtr<ProbeScreen> shown = MakeChild("shown");
    const RefCounterPtr<ProbeScreen> hidden = MakeChild("hidden");
    // Opaque but invisible: it must not make the composite opaque.
    hidden->opaque = true;
    hidden->SetVisible(false);
    list.Add(shown);
    list.Add(hidden);
    journal.Take();
    composite->Update();
    composite->PrepareRender();
    composite->Render();
    EXPECT_EQ(shown->updates, 1);
    EXPECT_EQ(hidden->updates, 0);
    EXPECT_EQ(journal.Take(), (Lines{"shown:prepare", "shown:render"}));
    EXPECT_TRUE(composite->IsTransparent());
    hidden->SetVisible(true);
    EXPECT_FALSE(composite->IsTransparent());
}

TEST_F(CompositeScreenTest, AnEmptyCompositeIsTransparentAndOneOpaqueChildMakesItOpaque) {
    EXPECT_TRUE(composite->IsTransparent());
    const RefCounterPtr<ProbeScreen> glass = MakeChild("glass");
    list.Add(glass);
    EXPECT_TRUE(composite->IsTransparent());
    const RefCounterPtr<ProbeScreen> wall = MakeChild("wall");
    wall->opaque = true;
    list.Add(wall);
    EXPECT_FALSE(composite->IsTransparent());
}

TEST_F(CompositeScreenTest, TheCompositeRendersItsChildrenInOrderThenStampsItself) {
    const RefCounterPtr<ProbeScreen> a = MakeChild("a");
    const RefCounterPtr<ProbeScreen> b = MakeChild("b");
    list.Add(a);
    list.Add(b);
    // Children are stamped in list order and the composite after them: a gets layer 1, b 2, the
    // composite 3.
    composite->Render();
    EXPECT_EQ(a->GetFrameStamp().layer, 1);
    EXPECT_EQ(b->GetFrameStamp().layer, 2);
    EXPECT_EQ(composite->GetFrameStamp().layer, 3);
}

TEST_F(CompositeScreenTest, TheCompositeActivatesItsChildrenBeforeItselfAndFiresNoUpdateOfItsOwn) {
    const RefCounterPtr<ProbeScreen> child = MakeChild("child");
    list.Add(child);
    journal.Name(composite.Get(), "composite");
    JournalingScreenSink own(journal);
    const EventSubscription onComposite(composite->GetEventSource(), &own);
    journal.Take();
    composite->SetActive(true);
    // The update is called but neither sink records a line for it.
    composite->Update();
    EXPECT_EQ(journal.Take(),
              (Lines{"child:set active", "child:on activated", "child:activated", "composite:activated"}));
}

TEST_F(CompositeScreenTest, ChildrenReloadWithTheirShareOfTheProgress) {
    for (const char* name : {"a", "b", "c", "d"}) {
        list.Add(MakeChild(name));
    }
    journal.Take();
    // The default progress range, 0 to 1, is cut into four equal shares in list order: c, the
    // third child, gets 0.5 to 0.75.
    composite->Reload(ProgressInfo());
    EXPECT_EQ(journal.Take(), (Lines{"a:reload 0.000000 0.250000", "b:reload 0.250000 0.500000",
                                     "c:reload 0.500000 0.750000", "d:reload 0.750000 1.000000"}));
}

TEST_F(CompositeScreenTest, RemoveIfDropsTheMatchingChildrenAndKeepsTheOrderOfTheOthers) {
    class Opaque : public ScreenPredicate {
    public:
        bool Matches(Screen& screen) override { return !screen.IsTransparent(); }
    };
    std::vector<int32_t> kept;
    // Opaque children at positions 0 and 2 are dropped; the ids of positions 1 and 3 must stay in
    // their order.
    for (const bool opaque : {true, false, true, false}) {
        const RefCounterPtr<ProbeScreen> child = MakeChild("child");
        child->opaque = opaque;
        const int32_t id = list.Add(child);
        if (!opaque) {
            kept.push_back(id);
        }
    }
    Opaque predicate;
    list.RemoveIf(predicate);
    EXPECT_EQ(list.GetIds(), kept);
}

// The children update over the list as the pass began: what they add or
// remove meanwhile does not disturb the pass, and a removed child lives on
// until the pass ends (AddressSanitizer sees any use after its release).
TEST_F(CompositeScreenTest, AChildRemovedOrAddedBySiblingsDuringTheUpdateLeavesThePassIntact) {
    bool removedDestroyed = false;
    RefCounterPtr<ProbeScreen> first = MakeChild("first");
    RefCounterPtr<ProbeScreen> removed = MakeChild("removed");
    RefCounterPtr<ProbeScreen> last = MakeChild("last");
    const RefCounterPtr<ProbeScreen> added = MakeChild("added");
    Lines order;
    removed->destroyed = &removedDestroyed;
    removed->onUpdate = [&] { order.push_back(removedDestroyed ? "removed, destroyed" : "removed"); };
    list.Add(first);
    const int32_t removedId = list.Add(removed);
    list.Add(last);
    // The test drops its own reference, so once removed the child is kept alive only by the pass.
    removed.Reset();
    first->onUpdate = [&] {
        order.push_back("first");
        list.Remove(removedId);
        list.Add(added);
    };
    // The last child takes the first out, and later itself.
    last->onUpdate = [&] {
        order.push_back("last");
        // In the first pass the front is first; in the second, first is gone and the front is last
        // itself.
        list.Remove(list.GetIds().front());
    };
    added->onUpdate = [&] { order.push_back("added"); };
    // The pass runs over first, removed and last: removed still updates although first took it
    // out, and added waits for the next pass.
    composite->Update();
    EXPECT_EQ(order, (Lines{"first", "removed", "last"}));
    // The pass's hold ended with the pass, so the removed child is destroyed by now.
    EXPECT_TRUE(removedDestroyed);
    EXPECT_EQ(list.GetCount(), 2u);
    order.clear();
    composite->Update();
    // Last removes itself, yet its update completes and added still runs after it.
    EXPECT_EQ(order, (Lines{"last", "added"}));
}

TEST_F(CompositeScreenTest, ReleasingTheCompositeDeactivatesItsChildren) {
    const RefCounterPtr<ProbeScreen> child = MakeChild("child");
    composite->SetActive(true);
    list.Add(child);
    ASSERT_TRUE(child->IsActive());
    // Releasing the only reference to the composite deactivates the child and drops the list's
    // reference, leaving the test's pointer as the one left.
    composite.Reset();
    EXPECT_FALSE(child->IsActive());
    EXPECT_EQ(child->GetRefCount(), 1);
}

}  // namespace
}  // namespace kol
