#include "engine/core/base/ExclusiveSinkGrab.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/tests/RecordingEventSink.h"

namespace kol {
namespace {

using testing::RecordingSink;
using testing::TestSink;
using testing::TestSource;

class ExclusiveSinkGrabTest : public ::testing::Test {
protected:
    void Fire(int value) { source.Fire(&TestSink::OnEvent, value); }

    std::vector<std::string> journal;
    RecordingSink a{"a", journal};
    RecordingSink b{"b", journal};
    RecordingSink c{"c", journal};
    TestSource source;
    // The sink that hears the source whenever no grab holds it.
    EventSubscription listening{source, &a};
};

TEST_F(ExclusiveSinkGrabTest, TheGrabbingSinkAloneHearsUntilTheGrabGoes) {
    {
        const ExclusiveSinkGrab grab(source, &b);
        Fire(1);
    }
    Fire(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:1", "a:2"}));
}

TEST_F(ExclusiveSinkGrabTest, ResetGivesTheSourceBackOnce) {
    ExclusiveSinkGrab grab(source, &b);
    grab.Reset();
    Fire(1);
    source.SetExclusiveSink(&c);
    grab.Reset();
    Fire(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "c:2"}));
}

// Two drags that overlap: the first to end leaves the later grab in place.
TEST_F(ExclusiveSinkGrabTest, AGrabGoingLeavesALaterGrabOfAnotherSink) {
    auto first = std::make_unique<ExclusiveSinkGrab>(source, &b);
    const ExclusiveSinkGrab second(source, &c);
    first.reset();
    Fire(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:1"}));
}

TEST_F(ExclusiveSinkGrabTest, AMoveHandsOverTheGrabAndTheMovedFromOneGivesNothingBack) {
    ExclusiveSinkGrab moved;
    {
        ExclusiveSinkGrab original(source, &b);
        moved = std::move(original);
    }
    Fire(1);
    ExclusiveSinkGrab constructed(std::move(moved));
    moved = ExclusiveSinkGrab();
    Fire(2);
    constructed = ExclusiveSinkGrab();
    Fire(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"b:1", "b:2", "a:3"}));
}

// Assigning a new grab of another sink first takes the source for the new
// sink, then lets the old grab go, which finds the source no longer its own.
TEST_F(ExclusiveSinkGrabTest, AssigningANewGrabKeepsTheNewSinksHold) {
    ExclusiveSinkGrab grab(source, &b);
    grab = ExclusiveSinkGrab(source, &c);
    Fire(1);
    grab.Reset();
    Fire(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:1", "a:2"}));
}

TEST_F(ExclusiveSinkGrabTest, AGrabOutlivesItsSource) {
    auto shortLived = std::make_unique<TestSource>(true);
    const EventSubscription shortListening(*shortLived, &a);
    ExclusiveSinkGrab grab(*shortLived, &b);
    shortLived->Fire(&TestSink::OnEvent, 1);
    shortLived.reset();
    grab.Reset();
    EXPECT_EQ(journal, (std::vector<std::string>{"b:1"}));
}

}  // namespace
}  // namespace kol
