/*
 * Tests a loaded TObjectList at run time. The tests cover which objects Update and Draw visit, how
 * name lookups match, how load-on-demand proxies are replaced, how edits change the order and
 * which events they fire, and what happens when the list changes during its own walk. The test
 * objects write "Update:id" and "Draw:id" to the journal. RecordingListSink writes "+id" and "-id"
 * for the list's added and removed events.
 */
#include "engine/ui/TObjectList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/render/Renderer.h"
#include "engine/render/testing/ProfiledFrames.h"
#include "engine/ui/TObjectProxy.h"
#include "engine/ui/testing/FixedLowPerformanceSwitch.h"
#include "engine/ui/tests/TObjectListTestSupport.h"

namespace kol {
namespace {

using testing::IdsOf;
using testing::RecordingListSink;
using testing::TestTObject;

using Entries = std::vector<std::string>;

// Extends the shared fixture with helpers for profiler frames and for running whole frames.
class TObjectListTest : public testing::TObjectListTest {
protected:
    // Feeds the renderer's profiler frames whose drawing takes the seconds.
    void RunFrames(int count, double drawSeconds) {
        // Passes the returned time back in, so each call's frames continue the timeline of the
        // calls before it.
        time_ = testing::RecordProfiledFrames(bed.GetContext().GetRenderer()->GetProfiler(), count,
                                              drawSeconds, time_);
    }

    // Updates and draws the list, and answers what the objects wrote.
    Entries Frame(TObjectList& list) {
        // Cleared first, so the result holds only this frame's entries: all updates, in list
        // order, then all draws.
        journal.Clear();
        list.Update(0.1f);
        list.Draw();
        return journal.GetEntries();
    }

private:
    // End time of the last recorded profiler frame.
    double time_ = 0.0;
};

// The disabled B is neither updated nor drawn, and its place in the order does not shift the
// others.
TEST_F(TObjectListTest, OnlyEnabledObjectsAreUpdatedAndDrawn) {
    const RefCounterPtr<TObjectList> list =
        Load("<TTestObject><A/><B><Enabled>false</Enabled></B><C/></TTestObject>");
    EXPECT_EQ(Frame(*list), (Entries{"Update:A", "Update:C", "Draw:A", "Draw:C"}));
}

// On always shows the Optional object and Off never does. Under Auto, the result depends on the
// renderer profiler's unnamed check.
TEST_F(TObjectListTest, OptionalObjectsFollowTheEffectsMode) {
    const RefCounterPtr<TObjectList> list =
        Load("<TTestObject><Plain/><Sparkle><Optional>true</Optional></Sparkle></TTestObject>");
    const Entries both = {"Update:Plain", "Update:Sparkle", "Draw:Plain", "Draw:Sparkle"};
    const Entries plainOnly = {"Update:Plain", "Draw:Plain"};
    GameContext& context = bed.GetContext();
    context.SetEffectsMode(EffectsMode::On);
    EXPECT_EQ(Frame(*list), both);
    context.SetEffectsMode(EffectsMode::Off);
    EXPECT_EQ(Frame(*list), plainOnly);

    // Automatic: shown while the unnamed check is missing, running or content.
    context.SetEffectsMode(EffectsMode::Auto);
    EXPECT_EQ(Frame(*list), both);
    PerformanceProfiler& profiler = context.GetRenderer()->GetProfiler();
    // Adds the check with no name, which HasCheck("") looks up below.
    profiler.AddCheck();
    // Ten slow frames are not yet enough to hide the Optional object.
    RunFrames(10, 0.05);
    EXPECT_EQ(Frame(*list), both);
    RunFrames(400, 0.05);
    // After 400 frames of 0.05 s each, the check is still registered and the Optional object is
    // dropped.
    ASSERT_TRUE(profiler.HasCheck(""));
    EXPECT_EQ(Frame(*list), plainOnly);
    // An explicit On overrides whatever the check concluded.
    context.SetEffectsMode(EffectsMode::On);
    EXPECT_EQ(Frame(*list), both);
}

// FindObject matches whole trailing segments of the settings path, compared case-sensitively.
// "lay" is only part of the segment Play, and "Top/Play" leaves out the TTestObject segment
// between them, so both fail. With two Play objects, the first in list order, the one under Top,
// is returned.
TEST_F(TObjectListTest, LookupsCompareTheEndOfTheSettingsPath) {
    const RefCounterPtr<TObjectList> list = Load(
        "<TObjects><Top><TTestObject><Play/></TTestObject></Top>"
        "<Bottom><TTestObject><Play/><Quit/></TTestObject></Bottom></TObjects>");
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"Play", "project/Screens/Test/TObjects/Top/TTestObject/Play"},
        {"TTestObject/Play", "project/Screens/Test/TObjects/Top/TTestObject/Play"},
        {"Bottom/TTestObject/Play", "project/Screens/Test/TObjects/Bottom/TTestObject/Play"},
        {"Quit", "project/Screens/Test/TObjects/Bottom/TTestObject/Quit"},
        {"lay", nullptr},
        {"Top/Play", nullptr},
        {"play", nullptr},
    };
    for (const auto& c : cases) {
        RefCounterPtr<TObject> found;
        ASSERT_EQ(list->FindObject(c.name, found), c.path != nullptr) << c.name;
        if (c.path != nullptr) {
            EXPECT_EQ(found->GetSettingsPath(), c.path) << c.name;
        }
    }
    RefCounterPtr<TObject> recursive;
    // FindObjectRecursive matches the id only, so a name with a path segment is not found.
    ASSERT_TRUE(list->FindObjectRecursive("Quit", recursive));
    EXPECT_EQ(recursive->GetId(), "Quit");
    EXPECT_FALSE(list->FindObjectRecursive("TTestObject/Quit", recursive));
    RefCounterPtr<TObjectBase> second;
    // FindIf returns the first object the predicate accepts; only the objects under Bottom contain
    // "Bottom", and the first of them is at index 1.
    ASSERT_TRUE(list->FindIf(
        [](TObjectBase& object) { return object.GetSettingsPath().find("Bottom") != std::string::npos; },
        second));
    EXPECT_EQ(second, list->GetObjects()[1]);
    EXPECT_EQ(list->GetFirstObject(), list->GetObjects()[0].Get());
    // An empty list has no first object, and GetFirstObject answers null.
    EXPECT_EQ(Load("")->GetFirstObject(), nullptr);
}

// A LoadOnDemand element first holds a TObjectProxy in its place. FindObject does not see the
// proxy, and frames skip it.
TEST_F(TObjectListTest, ALoadOnDemandObjectIsAProxyUntilItIsAskedFor) {
    const RefCounterPtr<TObjectList> list =
        Load("<TTestObject><A/><Late><LoadOnDemand>true</LoadOnDemand></Late><C/></TTestObject>");
    ASSERT_EQ(IdsOf(list->GetObjects()), (Entries{"A", "Late", "C"}));
    EXPECT_NE(dynamic_cast<TObjectProxy*>(list->GetObjects()[1].Get()), nullptr);
    RefCounterPtr<TObject> found;
    EXPECT_FALSE(list->FindObject("Late", found));
    EXPECT_EQ(Frame(*list), (Entries{"Update:A", "Update:C", "Draw:A", "Draw:C"}));

    RecordingListSink sink;
    const EventSubscription subscription(list->GetEvents(), &sink);
    TObjectVector loaded;
    // Loading replaces the proxy at index 1 with the real object. It reports the removal of the
    // proxy before the addition of the object, both with the same id.
    EXPECT_TRUE(list->FindAndLoadObjects(&loaded, "Late"));
    EXPECT_EQ(IdsOf(loaded), Entries{"Late"});
    EXPECT_EQ(sink.events, (Entries{"-Late", "+Late"}));
    ASSERT_TRUE(list->FindObject("Late", found));
    EXPECT_EQ(found.Get(), list->GetObjects()[1].Get());
    EXPECT_EQ(Frame(*list),
              (Entries{"Update:A", "Update:Late", "Update:C", "Draw:A", "Draw:Late", "Draw:C"}));

    // A loaded object just matches again.
    loaded.clear();
    EXPECT_TRUE(list->FindAndLoadObjects(&loaded, "Late"));
    EXPECT_EQ(IdsOf(loaded), Entries{"Late"});
    // The second call finds the already loaded object, returns it again and fires no events.
    EXPECT_EQ(sink.events.size(), 2u);
    // A name with no match returns false; the output vector may be null.
    EXPECT_FALSE(list->FindAndLoadObjects(nullptr, "Missing"));
}

// The switch is turned on only after Load, so the proxy exists. Loading it on demand then applies
// the Optional filter, which refuses the object: nothing is loaded, no event fires and the proxy
// keeps its place.
TEST_F(TObjectListTest, AProxyWhoseObjectTheFiltersNowExcludeStays) {
    const RefCounterPtr<TObjectList> list = Load(
        "<TTestObject><Late><LoadOnDemand>true</LoadOnDemand><Optional>true</Optional></Late></TTestObject>");
    const testing::FixedLowPerformanceSwitch lowPerformance(true);
    RecordingListSink sink;
    const EventSubscription subscription(list->GetEvents(), &sink);
    TObjectVector loaded;
    EXPECT_FALSE(list->FindAndLoadObjects(&loaded, "Late"));
    EXPECT_TRUE(loaded.empty());
    EXPECT_TRUE(sink.events.empty());
    EXPECT_NE(dynamic_cast<TObjectProxy*>(list->GetObjects()[0].Get()), nullptr);
}

// Moves change the order and fire no events, while inserts and removals fire them in batches.
// Later objects are drawn in front, and BringToFront moves an object to the end.
TEST_F(TObjectListTest, EditingKeepsTheOrderAndTellsTheListeners) {
    const RefCounterPtr<TObjectList> list = Load("<TTestObject><A/><B/><C/><D/></TTestObject>");
    const RefCounterPtr<TObjectList> other = Load("<TTestObject><X/><Y/></TTestObject>");
    RecordingListSink sink;
    const EventSubscription subscription(list->GetEvents(), &sink);
    // A copy taken before any edit, so objects[0] to objects[3] are always A to D, whatever the
    // list order becomes.
    const TObjectVector objects = list->GetObjects();
    const auto ids = [&] { return IdsOf(list->GetObjects()); };

    // A is already before C, so nothing changes.
    list->MoveBefore(*objects[0], *objects[2]);
    EXPECT_EQ(ids(), (Entries{"A", "B", "C", "D"}));
    list->MoveBefore(*objects[2], *objects[0]);
    EXPECT_EQ(ids(), (Entries{"C", "B", "A", "D"}));
    list->BringToFront(*objects[1]);
    EXPECT_EQ(ids(), (Entries{"C", "A", "D", "B"}));
    list->InsertObjectsBefore(other->GetObjects(), objects[3].Get());
    EXPECT_EQ(ids(), (Entries{"C", "A", "X", "Y", "D", "B"}));
    list->Remove(*objects[0]);
    // Removing an object that is no longer in the list does nothing and fires no second "-A".
    list->Remove(*objects[0]);
    list->RemoveObjects({objects[3], other->GetObjects()[0]});
    EXPECT_EQ(ids(), (Entries{"C", "Y", "B"}));
    // A null position appends at the end.
    list->InsertObjectsBefore({objects[0]}, nullptr);
    list->InsertObjectsBefore({objects[3]}, objects[2].Get());
    EXPECT_EQ(ids(), (Entries{"D", "C", "Y", "B", "A"}));
    EXPECT_EQ(sink.events, (Entries{"+X", "+Y", "-A", "-D", "-X", "+A", "+D"}));
}

// While Update walks the list, an object may insert siblings. One appended behind it is visited in
// the same walk; one inserted before the current object is not.
TEST_F(TObjectListTest, AnObjectMayAddSiblingsWhileTheListIsWalked) {
    const RefCounterPtr<TObjectList> list = Load("<TTestObject><A/><B/><C/></TTestObject>");
    const RefCounterPtr<TObjectList> spare = Load("<TTestObject><Behind/><Before/></TTestObject>");
    RefCounterPtr<TestTObject> b = Find(*list, "B");
    b->onUpdate = [&](TestTObject& self) {
        // One sibling behind it, visited in this walk, and one before it, which is not.
        list->InsertObjectsBefore({spare->GetObjects()[0]}, nullptr);
        list->InsertObjectsBefore({spare->GetObjects()[1]}, &self);
        // Cleared after the first call, so the siblings are inserted only once.
        self.onUpdate = nullptr;
    };
    journal.Clear();
    list->Update(0.1f);
    EXPECT_EQ(journal.GetEntries(), (Entries{"Update:A", "Update:B", "Update:C", "Update:Behind"}));
    EXPECT_EQ(IdsOf(list->GetObjects()), (Entries{"A", "Before", "B", "C", "Behind"}));
}

// During a walk, removals and moves are held until the walk ends. C is still updated after its
// removal, and no event fires inside the callback.
TEST_F(TObjectListTest, RemovalsAndMovesDuringAWalkWaitForItsEnd) {
    const RefCounterPtr<TObjectList> list = Load("<TTestObject><A/><B/><C/><D/></TTestObject>");
    RecordingListSink sink;
    const EventSubscription subscription(list->GetEvents(), &sink);
    const TObjectVector objects = list->GetObjects();
    Find(*list, "B")->onUpdate = [&](TestTObject& self) {
        list->Remove(self);
        list->Remove(*objects[2]);
        list->BringToFront(*objects[0]);
        EXPECT_TRUE(sink.events.empty());
        self.onUpdate = nullptr;
    };
    journal.Clear();
    list->Update(0.1f);
    EXPECT_EQ(journal.GetEntries(), (Entries{"Update:A", "Update:B", "Update:C", "Update:D"}));
    EXPECT_EQ(sink.events, (Entries{"-B", "-C"}));
    // Applied after the walk: B and C are gone and A is moved to the front, which leaves D, A.
    EXPECT_EQ(IdsOf(list->GetObjects()), (Entries{"D", "A"}));
    // Only the copied vector still holds B; the list and the walk have released their references.
    EXPECT_EQ(objects[1]->GetRefCount(), 1);
}

// The callback drops the only outside reference to the list. The walk still finishes, and B is
// updated.
TEST_F(TObjectListTest, TheListMayLoseItsOwnerDuringAWalk) {
    RefCounterPtr<TObjectList> list = Load("<TTestObject><A/><B/></TTestObject>");
    Find(*list, "A")->onUpdate = [&](TestTObject&) { list.Reset(); };
    // A raw pointer is kept because list is emptied inside the callback.
    TObjectList* walked = list.Get();
    journal.Clear();
    walked->Update(0.1f);
    EXPECT_EQ(journal.GetEntries(), (Entries{"Update:A", "Update:B"}));
    EXPECT_EQ(list, nullptr);
}

}  // namespace
}  // namespace kol
