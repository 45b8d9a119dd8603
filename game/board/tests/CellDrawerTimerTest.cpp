/*
 * Tests the named timers a field context hands out. GetTimer gives one shared timer per name and
 * puts it in layer 0 of the field drawer. When its delay runs out, the timer passes its name as a
 * timeline event to the subscribed drawers, in the order they subscribed, then draws a new delay
 * between DelayMin and DelayMax from the match screen's properties. Drawers subscribe through a
 * TimerSubscription: those dropped or reset are told no more, even when the reset happens during a
 * notification. StopAll silences the timers, which stay in layer 0.
 */
#include "game/board/field/CellDrawerTimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/base/Hook.h"
#include "engine/core/base/Random.h"
#include "game/board/tests/BoardTestBed.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

// Writes "<name> <event>" for every timer event it hears.
class ListeningDrawer : public CellDrawer {
public:
    // Built on an empty context; it writes to a shared list, so that list must outlive it, which
    // the fixture ensures by declaring heard first.
    ListeningDrawer(std::vector<std::string>& heard, std::string name)
        : CellDrawer({}), heard_(heard), name_(std::move(name)) {}
    // Returns true, so it never ends on its own.
    bool Update(float /*dt*/) override { return true; }
    void OnTimelineEvent(const std::string& event) override {
        // Recorded before the callback, so a listener that leaves inside onEvent still counts as
        // told.
        heard_.push_back(name_ + " " + event);
        if (onEvent) {
            onEvent();
        }
    }

    // Owned by the drawer, so dropping the drawer ends its subscription.
    TimerSubscription subscription;
    std::function<void()> onEvent;

private:
    std::vector<std::string>& heard_;
    std::string name_;
};

class CellDrawerTimerTest : public ::testing::Test {
protected:
    // Runs inside the initialiser of parts, so the properties are written before the board parts
    // are built. StoneShake gets a fixed 0.5 s delay, BlockGlow one from 1 s to 3 s.
    static const testing::BoardTestBed& WithDelays(const testing::BoardTestBed& bed) {
        bed.WriteMatchScreen(
            "<CellSize>40</CellSize><StoneShake><DelayMin>0.5</DelayMin><DelayMax>0.5</DelayMax></StoneShake>"
            "<BlockGlow><DelayMin>1</DelayMin><DelayMax>3</DelayMax></BlockGlow>");
        return bed;
    }

    RefCounterPtr<ListeningDrawer> Listen(const std::string& name,
                                          const RefCounterPtr<CellDrawerTimer>& timer) {
        const auto drawer = MakeRef<ListeningDrawer>(heard, name);
        drawer->subscription = TimerSubscription(timer, *drawer);
        return drawer;
    }
    // The events heard in each of the frames of dt.
    std::vector<std::vector<std::string>> RunFrames(int frames, float dt) {
        std::vector<std::vector<std::string>> byFrame;
        for (int frame = 0; frame < frames; ++frame) {
            // Cleared before each frame, so each entry holds one frame's events; the final clear
            // leaves the list empty for the test.
            heard.clear();
            parts.drawer->Update(dt);
            byFrame.push_back(heard);
        }
        heard.clear();
        return byFrame;
    }

    std::vector<std::string> heard;
    testing::BoardTestBed bed;
    // The order of the members counts: heard and bed must exist before parts is built from them.
    testing::BoardParts parts{WithDelays(bed), testing::MakeMatchLogic(4, 4)};
};

TEST_F(CellDrawerTimerTest, OneTimerPerNameLivesInLayerZero) {
    const RefCounterPtr<CellDrawerTimer> shake = parts.context->GetTimer("StoneShake");
    EXPECT_EQ(parts.context->GetTimer("StoneShake"), shake);
    const RefCounterPtr<CellDrawerTimer> glow = parts.context->GetTimer("BlockGlow");
    EXPECT_NE(glow, shake);
    EXPECT_EQ(glow->GetName(), "BlockGlow");
    // The timers stand in layer 0 in the order they were first asked for.
    EXPECT_EQ(parts.drawer->GetLayer(0), (FieldDrawer::Layer{shake, glow}));
    // 40 frames make 10 s of firing, and the layer is unchanged.
    RunFrames(40, 0.25f);
    EXPECT_EQ(parts.drawer->GetLayer(0), (FieldDrawer::Layer{shake, glow}));
}

TEST_F(CellDrawerTimerTest, EqualDelaysFireAtAFixedIntervalToEveryListenerInOrder) {
    const RefCounterPtr<CellDrawerTimer> shake = parts.context->GetTimer("StoneShake");
    const RefCounterPtr<ListeningDrawer> first = Listen("first", shake);
    const RefCounterPtr<ListeningDrawer> second = Listen("second", shake);
    const std::vector<std::string> both{"first StoneShake", "second StoneShake"};
    // A 0.5 s delay at 0.25 s a frame fires every second frame, in frames 2, 4 and 6, to first and
    // then second.
    EXPECT_EQ(RunFrames(6, 0.25f), (std::vector<std::vector<std::string>>{{}, both, {}, both, {}, both}));
}

TEST_F(CellDrawerTimerTest, EachDelayIsDrawnBetweenTheMinimumAndTheMaximum) {
    // The scripted values feed the delay draws in turn; the comment below names the delays they
    // give.
    testing::ScriptedRandom random({32767, 0, 32767});
    // Installed before the timer is first asked for, so its first delay is scripted too.
    const kol::ScopedHook<kol::RandomGenerator> installed(kol::GetRandomGeneratorHook(), random);
    const RefCounterPtr<CellDrawerTimer> glow = parts.context->GetTimer("BlockGlow");
    const RefCounterPtr<ListeningDrawer> listener = Listen("glow", glow);
    // Delays of 3, then 1, then 3 seconds.
    std::vector<int> firedAt;
    const std::vector<std::vector<std::string>> frames = RunFrames(28, 0.25f);
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        if (!frames[frame].empty()) {
            firedAt.push_back(static_cast<int>(frame) + 1);
        }
    }
    // 3 s is 12 frames; 1 s more gives frame 16; 3 s more gives frame 28.
    EXPECT_EQ(firedAt, (std::vector<int>{12, 16, 28}));
}

TEST_F(CellDrawerTimerTest, AStoppedTimerNeverFiresAgain) {
    const RefCounterPtr<CellDrawerTimer> shake = parts.context->GetTimer("StoneShake");
    const RefCounterPtr<ListeningDrawer> listener = Listen("stone", shake);
    // Frame 2 fires once, then everything stops.
    RunFrames(2, 0.25f);
    parts.drawer->StopAll();
    for (const std::vector<std::string>& frame : RunFrames(8, 0.25f)) {
        EXPECT_TRUE(frame.empty());
    }
    // Stopped, the one timer asked for still stands in layer 0.
    EXPECT_EQ(parts.drawer->GetLayer(0).size(), 1u);
}

TEST_F(CellDrawerTimerTest, ListenersThatGoOrLeaveAreToldNoMore) {
    const RefCounterPtr<CellDrawerTimer> shake = parts.context->GetTimer("StoneShake");
    RefCounterPtr<ListeningDrawer> going = Listen("going", shake);
    const RefCounterPtr<ListeningDrawer> leaving = Listen("leaving", shake);
    const RefCounterPtr<ListeningDrawer> staying = Listen("staying", shake);
    // A listener that leaves while it is told: the one after it is still told.
    leaving->onEvent = [&] { leaving->subscription.Reset(); };
    // Dropped before any frame, so it is never told.
    going = nullptr;
    const std::vector<std::string> first{"leaving StoneShake", "staying StoneShake"};
    const std::vector<std::string> later{"staying StoneShake"};
    const std::vector<std::vector<std::string>> frames = RunFrames(4, 0.25f);
    // Frame 2: leaving is told this once, and staying after it still hears the event; by frame 4
    // only staying remains.
    EXPECT_EQ(frames[1], first);
    EXPECT_EQ(frames[3], later);
}

}  // namespace
}  // namespace Ombrion
