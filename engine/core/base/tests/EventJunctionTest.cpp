/*
 * Tests the EventJunction singleton: sinks added with AddSink hear each Fire in the order they
 * subscribed, RemoveSink stops further calls, and ResetFrameworkSingletons replaces the instance
 * with one that has no subscribers. The fixture's sinks record into a shared journal, so one list
 * shows the order of calls across sinks and events.
 */
#include "engine/core/base/EventJunction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kol {

// The real screen manager lives in a higher layer; the junction only passes
// its address on, so an empty stand-in serves here.
class ScreenManager {};

namespace impl {
namespace {

// One recorded call; the defaulted == compares all four fields, and seconds stays 0 for a settled
// event.
struct Call {
    std::string sink;
    std::string event;
    ScreenManager* sender = nullptr;
    float seconds = 0.0f;

    friend bool operator==(const Call&, const Call&) = default;
};

class RecordingSink : public EventJunctionEventSink {
public:
    RecordingSink(std::string name, std::vector<Call>& journal) : name_(std::move(name)), journal_(journal) {}

    void OnUpdate(ScreenManager* sender, float seconds) override {
        journal_.push_back({name_, "update", sender, seconds});
    }
    void OnFirstSettled(ScreenManager* sender) override { journal_.push_back({name_, "settled", sender}); }

private:
    std::string name_;
    std::vector<Call>& journal_;
};

// Listens only to the steps, as the sound engine does.
class StepCounter : public EventJunctionEventSink {
public:
    // Counts updates only; OnFirstSettled keeps the base class behaviour.
    void OnUpdate(ScreenManager*, float) override { ++steps; }
    int steps = 0;
};

class EventJunctionTest : public ::testing::Test {
protected:
    // The junction outlives the test's sinks, so none may stay subscribed.
    ~EventJunctionTest() override {
        // The destructor body runs before these members are destroyed, so each sink leaves the
        // junction while it still exists.
        EventJunction* junction = EventJunction::GetInstance();
        junction->RemoveSink(&first);
        junction->RemoveSink(&second);
        junction->RemoveSink(&counter);
    }

    ScreenManager manager;
    std::vector<Call> journal;
    RecordingSink first{"first", journal};
    RecordingSink second{"second", journal};
    StepCounter counter;
};

// Subscribed as second, first, counter: each Fire reaches all sinks before the next Fire starts,
// and the counter hears the single update.
TEST_F(EventJunctionTest, SubscribersHearBothEventsInSubscriptionOrder) {
    EventJunction* junction = EventJunction::GetInstance();
    junction->AddSink(&second);
    junction->AddSink(&first);
    junction->AddSink(&counter);

    junction->Fire(&EventJunctionEventSink::OnUpdate, &manager, 0.25f);
    junction->Fire(&EventJunctionEventSink::OnFirstSettled, &manager);

    EXPECT_EQ(journal, (std::vector<Call>{{"second", "update", &manager, 0.25f},
                                          {"first", "update", &manager, 0.25f},
                                          {"second", "settled", &manager},
                                          {"first", "settled", &manager}}));
    EXPECT_EQ(counter.steps, 1);
}

TEST_F(EventJunctionTest, UnsubscribedSinkHearsNothingMore) {
    EventJunction* junction = EventJunction::GetInstance();
    junction->AddSink(&first);
    junction->AddSink(&second);
    junction->Fire(&EventJunctionEventSink::OnUpdate, &manager, 0.5f);

    // Removed between fires, first misses the later update and the settled event.
    junction->RemoveSink(&first);
    junction->Fire(&EventJunctionEventSink::OnUpdate, &manager, 1.0f);
    junction->Fire(&EventJunctionEventSink::OnFirstSettled, &manager);

    EXPECT_EQ(journal, (std::vector<Call>{{"first", "update", &manager, 0.5f},
                                          {"second", "update", &manager, 0.5f},
                                          {"second", "update", &manager, 1.0f},
                                          {"second", "settled", &manager}}));
}

TEST_F(EventJunctionTest, InstanceIsOneFrameworkSingletonSweptWithTheOthers) {
    EventJunction* junction = EventJunction::GetInstance();
    EXPECT_EQ(EventJunction::GetInstance(), junction);
    junction->AddSink(&counter);

    // The counter was added to the old instance only, so the new instance's update leaves steps at
    // 0.
    ResetFrameworkSingletons();
    // The junction made afterwards starts without the old one's subscribers.
    EventJunction::GetInstance()->Fire(&EventJunctionEventSink::OnUpdate, &manager, 0.1f);
    EXPECT_EQ(counter.steps, 0);
}

}  // namespace
}  // namespace impl
}  // namespace kol
