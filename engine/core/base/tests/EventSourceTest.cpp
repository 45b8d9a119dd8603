/*
 * Tests EventSourceT through TestSource and RecordingSink: each sink notes "name:value" in the
 * shared journal, and its action lets a test change the source from inside a call. The cases pin
 * the dispatch rules: subscription order without duplicates, removals during a dispatch take
 * effect at once while additions wait for the next event, and a nested or throwing dispatch leaves
 * the outer one and the source's lock usable. An exclusive sink captures every event until its own
 * owner clears it, muting silences all, and removals outside a dispatch leave no empty entries.
 */
#include "engine/core/base/EventSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/tests/RecordingEventSink.h"

namespace kol {
namespace {

using testing::RecordingSink;
using testing::TestSink;
using testing::TestSource;

class EventSourceTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;
    RecordingSink a{"a", journal};
    RecordingSink b{"b", journal};
    RecordingSink c{"c", journal};
};

TEST_F(EventSourceTest, SinksAreCalledOnceEachInSubscriptionOrder) {
    TestSource source;
    source.AddSink(&b);
    source.AddSink(&a);
    // The second AddSink of b is ignored, so b keeps its first place and is called once.
    source.AddSink(&b);
    source.Fire(&TestSink::OnEvent, 7);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:7", "a:7"}));
}

TEST_F(EventSourceTest, SinkRemovingItselfIsCalledOnceAndNeverAgain) {
    TestSource source;
    source.AddSink(&a);
    source.AddSink(&b);
    // a removes itself while being called; b is still reached in that dispatch.
    a.action = [&] { source.RemoveSink(&a); };
    source.Fire(&TestSink::OnEvent, 1);
    source.Fire(&TestSink::OnEvent, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1", "b:2"}));
}

TEST_F(EventSourceTest, SinkRemovingTheNextOnePreventsItsCall) {
    TestSource source;
    source.AddSink(&a);
    source.AddSink(&b);
    // b is removed before its turn comes, so the same dispatch skips it.
    a.action = [&] { source.RemoveSink(&b); };
    source.Fire(&TestSink::OnEvent, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1"}));
}

TEST_F(EventSourceTest, SinkAddedDuringDispatchIsFirstCalledOnTheNextEvent) {
    TestSource source;
    source.AddSink(&a);
    // c joins during event 1, too late for it, and first hears event 2.
    a.action = [&] { source.AddSink(&c); };
    source.Fire(&TestSink::OnEvent, 1);
    a.action = nullptr;
    source.Fire(&TestSink::OnEvent, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "a:2", "c:2"}));
}

TEST_F(EventSourceTest, SourceDestroyedByItsOwnHandlerFinishesTheDispatch) {
    auto* source = new TestSource;
    source->AddSink(&a);
    source->AddSink(&b);
    // The handler deletes the source mid-dispatch; b still gets its call for event 3.
    a.action = [&] { delete source; };
    source->Fire(&TestSink::OnEvent, 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:3", "b:3"}));
}

TEST_F(EventSourceTest, NestedDispatchKeepsTheOuterOneRunning) {
    TestSource source(true);
    source.AddSink(&a);
    source.AddSink(&b);
    int depth = 0;
    a.action = [&] {
        if (depth++ == 0) {
            // The inner event 2 reaches a, which does not recurse again because depth is now 1,
            // and then b; c is added inside the outer dispatch and is not called by it, and the
            // outer dispatch then goes on to b:1.
            source.Fire(&TestSink::OnEvent, 2);
            source.AddSink(&c);  // still inside the outer dispatch: no compaction, appended
        }
    };
    source.Fire(&TestSink::OnEvent, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "a:2", "b:2", "b:1"}));
}

// A listener may end a dispatch with an exception (a screen that quits its
// loop from inside an update): the source must stay usable behind it.
TEST_F(EventSourceTest, ListenerThrowingMidDispatchLeavesTheLockFreeAndTheSourceCompactable) {
    TestSource source(true);
    RecordingSink d{"d", journal};
    source.AddSink(&a);
    source.AddSink(&b);
    source.AddSink(&c);
    b.action = [&] {
        source.RemoveSink(&a);
        throw std::runtime_error("quit");
    };
    // b's throw ends the dispatch, so c never hears event 1.
    EXPECT_THROW(source.Fire(&TestSink::OnEvent, 1), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1"}));

    // Another thread takes the lock, and outside a dispatch an addition compacts the empty slot.
    auto adding = std::async(std::launch::async, [&] { source.AddSink(&d); });
    // The addition would hang if the throw had left the lock held; it also drops a's emptied slot,
    // giving b, c, d.
    ASSERT_EQ(adding.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(source.GetSinks(), (std::vector<TestSink*>{&b, &c, &d}));

    b.action = nullptr;
    journal.clear();
    source.Fire(&TestSink::OnEvent, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:2", "c:2", "d:2"}));
}

TEST_F(EventSourceTest, ThrowFromANestedDispatchKeepsTheOuterDispatchInPlace) {
    TestSource source;
    source.AddSink(&a);
    source.AddSink(&b);
    bool innerThrown = false;
    b.action = [&] {
        if (!innerThrown) {
            innerThrown = true;
            throw std::runtime_error("inner");
        }
    };
    bool nested = false;
    a.action = [&] {
        if (std::exchange(nested, true)) {
            return;
        }
        // b's first call throws inside this nested dispatch; a catches it, and the outer dispatch
        // goes on to b, which no longer throws.
        EXPECT_THROW(source.Fire(&TestSink::OnEvent, 2), std::runtime_error);
        // Still inside the outer dispatch: a removal and an addition must not shift b out of its place.
        source.RemoveSink(&a);
        source.AddSink(&c);
    };
    source.Fire(&TestSink::OnEvent, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "a:2", "b:2", "b:1"}));
}

TEST_F(EventSourceTest, ExclusiveSinkThrowingLeavesTheLockFree) {
    TestSource source(true);
    source.AddSink(&a);
    source.SetExclusiveSink(&c);
    c.action = [] { throw std::runtime_error("quit"); };
    EXPECT_THROW(source.Fire(&TestSink::OnEvent, 1), std::runtime_error);
    // Clearing from another thread finishes only if the throw released the lock; a then hears
    // event 2.
    auto clearing = std::async(std::launch::async, [&] { source.ClearExclusiveSink(&c); });
    ASSERT_EQ(clearing.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    source.Fire(&TestSink::OnEvent, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:1", "a:2"}));
}

TEST_F(EventSourceTest, SourceDestroyedByAThrowingHandlerIsFreedOnceTheThrowLeavesFire) {
    auto* source = new TestSource(true);
    source->AddSink(&a);
    source->AddSink(&b);
    a.action = [&] {
        delete source;
        throw std::runtime_error("quit");
    };
    // The dispatch held the shared data; AddressSanitizer reports a use after free or a leak
    // if the throw skipped the release or released too early.
    EXPECT_THROW(source->Fire(&TestSink::OnEvent, 1), std::runtime_error);
    // The throw ended the dispatch before b.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1"}));
}

TEST_F(EventSourceTest, MutedSourceCallsNobodyNotEvenTheExclusiveSink) {
    TestSource source;
    source.AddSink(&a);
    source.SetExclusiveSink(&c);
    source.SetMuted(true);
    source.Fire(&TestSink::OnEvent, 1);
    EXPECT_TRUE(journal.empty());
}

// While c holds the capture, a, though subscribed, hears nothing until c's own clear.
TEST_F(EventSourceTest, ExclusiveSinkAloneReceivesUntilItsOwnerClearsIt) {
    TestSource source;
    source.AddSink(&a);
    source.SetExclusiveSink(&c);
    source.Fire(&TestSink::OnEvent, 1);
    source.ClearExclusiveSink(&a);  // another listener's clear leaves the capture
    source.Fire(&TestSink::OnEvent, 2);
    source.ClearExclusiveSink(&c);
    source.Fire(&TestSink::OnEvent, 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:1", "c:2", "a:3"}));
}

TEST_F(EventSourceTest, AnOperationOfANarrowerInterfaceReachesTheWiderSinks) {
    class WiderSink : public TestSink {
    public:
        explicit WiderSink(std::vector<std::string>& journal) : journal_(journal) {}
        void OnEvent(int value) override { journal_.push_back("wider:" + std::to_string(value)); }
        virtual void OnWider() {}

    private:
        std::vector<std::string>& journal_;
    };
    EventSourceT<WiderSink> source;
    WiderSink wider(journal);
    source.AddSink(&wider);
    // A pointer to a TestSink member fires on a source of the derived WiderSink type; OnWider has
    // an empty body, so only wider:4 appears.
    source.Fire(&TestSink::OnEvent, 4);
    source.Fire(&WiderSink::OnWider);
    EXPECT_EQ(journal, (std::vector<std::string>{"wider:4"}));
}

TEST_F(EventSourceTest, SubscriptionCyclesOutsideDispatchLeaveNoNullEntries) {
    TestSource source;
    for (int i = 0; i < 100; ++i) {
        source.AddSink(&a);
        source.AddSink(&b);
        source.RemoveSink(&a);
        source.RemoveSink(&c);  // not subscribed: ignored
    }
    source.AddSink(&c);
    // Each round adds and removes a, adds the already present b again and removes the unsubscribed
    // c; after 100 rounds only b and c remain, with no empty slot.
    EXPECT_EQ(source.GetSinks(), (std::vector<TestSink*>{&b, &c}));
}

}  // namespace
}  // namespace kol
