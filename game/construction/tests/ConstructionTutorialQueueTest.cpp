/*
 * Tests of ConstructionTutorialQueue over a fresh test game state. Requests go in through Queue
 * and come out through TakeNext in queue order. Each id comes out once, an id the player has
 * already seen is not queued, and nothing comes out while tutorials are off unless the request is
 * forced. Taking a request marks its id shown in the game state and keeps the request's direction,
 * anchor and offset.
 */
#include "game/construction/ConstructionTutorialQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/testing/TestGameState.h"

namespace Ombrion {
namespace {

// Every request gets the same direction {-1, 0}, anchor (120, 80) and empty offset, so the cases
// differ only in the id and the forced flag.
TutorialRequest Request(const std::string& id, bool forced = false) {
    return {id, {-1, 0}, {120.0f, 80.0f}, {}, forced};
}

// The ids taken one after another until the queue gives none.
std::vector<std::string> TakeAll(ConstructionTutorialQueue& queue) {
    std::vector<std::string> taken;
    // This loop ends only because TakeNext gives an empty optional once nothing is left to show.
    while (const auto request = queue.TakeNext()) {
        taken.push_back(request->id);
    }
    return taken;
}

struct QueueCase {
    const char* name;
    std::vector<TutorialRequest> queued;
    // Seen by the player before they were queued.
    std::vector<std::string> seenBefore;
    // Switched off after they were queued.
    bool tutorialsOffAfterwards;
    std::vector<std::string> expectedTaken;
};

TEST(ConstructionTutorialQueue, ShowsEachTutorialOnceInOrderAndNoneWhileTutorialsAreOff) {
    const std::vector<QueueCase> cases = {
        {"in order",
         {Request("howtoplay_map"), Request("howtoplay_map_unlock")},
         {},
         false,
         {"howtoplay_map", "howtoplay_map_unlock"}},
        {"seen before is not queued",
         {Request("howtoplay_map"), Request("howtoplay_map_unlock")},
         {"howtoplay_map"},
         false,
         {"howtoplay_map_unlock"}},
        {"twice in the queue shows once",
         {Request("howtoplay_map_unlock"), Request("howtoplay_map_unlock")},
         {},
         false,
         {"howtoplay_map_unlock"}},
        {"tutorials off drop the queue",
         {Request("howtoplay_map"), Request("howtoplay_map_upgrade")},
         {},
         true,
         {}},
        {"a forced one shows even when seen and off",
         {Request("howtoplay_map"), Request("howtoplay_map", true)},
         {"howtoplay_map"},
         true,
         {"howtoplay_map"}},
    };
    // Each case gets its own game state, so shown marks and the disabled flag do not carry over
    // into the next case.
    for (const QueueCase& test : cases) {
        SCOPED_TRACE(test.name);
        const kol::RefCounterPtr<GameState> state = testing::MakeTestGameState();
        for (const std::string& id : test.seenBefore) {
            state->MarkTutorialShown(id);
        }
        ConstructionTutorialQueue queue(state);
        for (const TutorialRequest& request : test.queued) {
            queue.Queue(request);
        }
        // Tutorials are switched off after queueing, so the check is made when requests are taken
        // and not only when they are queued. The forced case must still come out.
        state->SetTutorialDisabled(test.tutorialsOffAfterwards);

        EXPECT_EQ(TakeAll(queue), test.expectedTaken);
        EXPECT_TRUE(queue.IsEmpty());
        state->SetTutorialDisabled(false);
        // Each id that was taken must now be marked shown, which shows that TakeNext records it.
        for (const std::string& id : test.expectedTaken) {
            EXPECT_TRUE(state->IsTutorialShown(id)) << id;
        }
    }
}

// Here the queue refuses at Queue time: switching tutorials back on brings nothing back, and the
// id is never marked shown.
TEST(ConstructionTutorialQueue, NothingIsQueuedWhileTutorialsAreOff) {
    const kol::RefCounterPtr<GameState> state = testing::MakeTestGameState();
    state->SetTutorialDisabled(true);
    ConstructionTutorialQueue queue(state);
    queue.Queue(Request("howtoplay_map_unlock"));
    EXPECT_TRUE(queue.IsEmpty());
    state->SetTutorialDisabled(false);
    EXPECT_FALSE(queue.TakeNext().has_value());
    EXPECT_FALSE(state->IsTutorialShown("howtoplay_map_unlock"));
}

TEST(ConstructionTutorialQueue, TheTakenRequestKeepsWhereItPoints) {
    const kol::RefCounterPtr<GameState> state = testing::MakeTestGameState();
    ConstructionTutorialQueue queue(state);
    queue.Queue({"howtoplay_map", {-1, 1}, {140.0f, 260.0f}, {3.0f, -4.0f}, false});
    const auto request = queue.TakeNext();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->direction, (ArrowDirection{-1, 1}));
    EXPECT_EQ(request->anchor, (kol::FloatPoint{140.0f, 260.0f}));
    EXPECT_EQ(request->offset, (kol::FloatPoint{3.0f, -4.0f}));
}

}  // namespace
}  // namespace Ombrion
