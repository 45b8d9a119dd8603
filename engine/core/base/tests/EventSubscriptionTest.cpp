/*
 * Tests EventSubscription, which ties a sink to a source: building one adds the sink, and Reset or
 * destruction removes it exactly once. A moved-from subscription removes nothing, and an owned
 * sink is deleted only after it has left the source. Ending a subscription still works after the
 * source is destroyed or swept as a framework singleton. The threaded test checks that once Reset
 * returns, no dispatch on another thread still reaches the sink.
 */
#include "engine/core/base/EventSubscription.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/tests/RecordingEventSink.h"

namespace kol {
namespace {

using testing::RecordingSink;
using testing::TestSink;
using testing::TestSource;

class EventSubscriptionTest : public ::testing::Test {
protected:
    void Fire(int value) { source.Fire(&TestSink::OnEvent, value); }

    std::vector<std::string> journal;
    RecordingSink a{"a", journal};
    RecordingSink b{"b", journal};
    TestSource source;
};

TEST_F(EventSubscriptionTest, TheSinkListensUntilTheSubscriptionGoes) {
    const EventSubscription first(source, &a);
    {
        const EventSubscription second(source, &b);
        Fire(1);
    }
    Fire(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:1", "a:2"}));
}

TEST_F(EventSubscriptionTest, ResetRemovesTheSinkOnceAndLeavesOthersInOrder) {
    EventSubscription first(source, &a);
    const EventSubscription second(source, &b);
    first.Reset();
    // The second Reset finds nothing left to remove.
    first.Reset();
    Fire(1);
    // Subscribing a again puts it after b.
    first = EventSubscription(source, &a);
    Fire(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:1", "b:2", "a:2"}));
}

TEST_F(EventSubscriptionTest, AMoveHandsOverTheSinkAndTheMovedFromOneRemovesNothing) {
    EventSubscription moved;
    {
        EventSubscription original(source, &a);
        moved = std::move(original);
    }
    Fire(1);
    EventSubscription constructed(std::move(moved));
    // Clearing the moved-from object leaves a subscribed, so a hears event 2.
    moved = EventSubscription();
    Fire(2);
    // Assigning a new subscription ends the one for a and starts one for b.
    constructed = EventSubscription(source, &b);
    Fire(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "a:2", "b:3"}));
}

TEST_F(EventSubscriptionTest, ASubscriptionOutlivesItsSource) {
    auto shortLived = std::make_unique<TestSource>(true);
    EventSubscription subscription(*shortLived, &a);
    shortLived->Fire(&TestSink::OnEvent, 1);
    shortLived.reset();
    // Reset runs after the source is gone and adds nothing to the journal.
    subscription.Reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1"}));
}

// A handler that ends a subscription during a dispatch: its own sink was
// called already, a later one is not called any more.
TEST_F(EventSubscriptionTest, ASubscriptionEndedDuringADispatchStopsItsSinkAtOnce) {
    auto first = std::make_unique<EventSubscription>(source, &a);
    auto second = std::make_unique<EventSubscription>(source, &b);
    a.action = [&] {
        // Both subscriptions end inside a's call for event 1, so b is skipped at once and event 2
        // reaches nobody.
        first.reset();
        second.reset();
    };
    Fire(1);
    Fire(2);
    second = std::make_unique<EventSubscription>(source, &b);
    Fire(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:3"}));
}

TEST_F(EventSubscriptionTest, AnOwnedSinkIsDeletedAfterItLeftTheSource) {
    // Notes the source's sinks when it is deleted.
    class OwnedSink : public RecordingSink {
    public:
        OwnedSink(std::vector<std::string>& journal, TestSource& source,
                  std::vector<TestSink*>& sinksAtDeletion)
            : RecordingSink("owned", journal), source_(source), sinksAtDeletion_(sinksAtDeletion) {}
        ~OwnedSink() override { sinksAtDeletion_ = source_.GetSinks(); }

    private:
        TestSource& source_;
        std::vector<TestSink*>& sinksAtDeletion_;
    };
    // Starts with a so the final check proves the destructor ran; the expected nullptr shows the
    // owned sink's slot was already emptied when it was deleted.
    std::vector<TestSink*> sinksAtDeletion{&a};
    EventSubscription subscription(source, std::make_unique<OwnedSink>(journal, source, sinksAtDeletion));
    Fire(1);
    subscription.Reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"owned:1"}));
    EXPECT_EQ(sinksAtDeletion, (std::vector<TestSink*>{nullptr}));
}

// A source that is also a framework singleton, so a sweep can destroy it under a live
// subscription.
class SingletonSource : public FrameworkSingleton, public EventSourceT<TestSink> {
public:
    static SingletonSource* GetInstance() { return GetFrameworkSingleton<SingletonSource>(); }
};

TEST_F(EventSubscriptionTest, ASubscriptionToASweptSingletonEndsWithoutBringingItBack) {
    EventSubscription subscription(*SingletonSource::GetInstance(), &a);
    ResetFrameworkSingletons();
    subscription.Reset();
    // Ending the subscription must not create the swept singleton again.
    EXPECT_EQ(FindFrameworkSingleton<SingletonSource>(), nullptr);
}

// Once Reset returns, a dispatch on another thread never reaches the sink:
// the source's lock covers a whole dispatch.
TEST(EventSubscriptionThreads, NoCallReachesASinkAfterItsSubscriptionEnded) {
    class GuardedSink : public TestSink {
    public:
        void OnEvent(int) override {
            if (!subscribed.load()) {
                lateCalls.fetch_add(1);
            }
        }
        // Set before subscribing and cleared only after Reset returns, so a call that sees it
        // false came after the subscription ended.
        std::atomic<bool> subscribed{false};
        std::atomic<int> lateCalls{0};
    };
    TestSource source(true);
    GuardedSink sink;
    std::atomic<bool> stop{false};
    std::thread firing([&] {
        while (!stop.load()) {
            source.Fire(&TestSink::OnEvent, 0);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        sink.subscribed.store(true);
        EventSubscription subscription(source, &sink);
        // Yielding gives the firing thread a chance to dispatch while the sink is subscribed.
        std::this_thread::yield();
        subscription.Reset();
        sink.subscribed.store(false);
    }
    stop.store(true);
    firing.join();
    EXPECT_EQ(sink.lateCalls.load(), 0);
}

}  // namespace
}  // namespace kol
