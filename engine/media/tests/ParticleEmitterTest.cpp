/*
 * Tests ParticleEmitter's timing rules through ScriptedEmitter. The test sets its playing and
 * emitting flags directly and reads back its recorded resets and updates. The rules checked are
 * the start delay, durations measured in particle time, restart delays counted only over idle
 * updates, explicit Restart, copies and bounds. EventCounter, added as a sink on each emitter the
 * fixture makes, counts started and restarted notifications, so a test can see which step sent
 * them. The fixture's file and renderer outlive every emitter a test creates.
 */
#include "engine/media/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/tests/ScriptedParticles.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace kol {
namespace {

// Counts notifications only, so tests can tell a first start from an automatic restart.
class EventCounter : public ParticleEmitterEventSink {
public:
    void OnParticleEmitterStarted(ParticleEmitter& /*emitter*/) override { ++started; }
    void OnParticleEmitterRestarted(ParticleEmitter& /*emitter*/) override { ++restarted; }

    int started = 0;
    int restarted = 0;
};

class ParticleEmitterTest : public ::testing::Test {
protected:
    RefCounterPtr<ScriptedEmitter> MakeEmitter() {
        RefCounterPtr<ScriptedEmitter> emitter = MakeRef<ScriptedEmitter>(file);
        // The counter is a fixture member, so it outlives every emitter made here.
        emitter->AddSink(&events);
        return emitter;
    }

    RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    RefCounterPtr<testing::RecordingRenderer> renderer = MakeRef<testing::RecordingRenderer>(window);
    RefCounterPtr<ParticleEffectsFile> file = MakeRef<ScriptedEffectsFile>(renderer->GetReference());
    EventCounter events;
};

TEST_F(ParticleEmitterTest, WithoutDurationOrRestartDelayTheEffectRunsOnce) {
    const RefCounterPtr<ScriptedEmitter> emitter = MakeEmitter();
    EXPECT_FALSE(emitter->IsLooping());
    EXPECT_TRUE(emitter->Update(0.5f));
    EXPECT_EQ(events.started, 1);
    emitter->playing = false;
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(emitter->Update(0.5f));
    }
    EXPECT_EQ(events.restarted, 0);
    EXPECT_EQ(emitter->resets, 0);
    EXPECT_EQ(events.started, 1);
    // Once playing stops, idle time keeps growing by 100 × 0.5 = 50 seconds without any restart.
    EXPECT_FLOAT_EQ(emitter->GetIdleTime(), 50.0f);
}

TEST_F(ParticleEmitterTest, RestartDelayZeroRestartsAtTheFirstIdleUpdateWhileEmitting) {
    const RefCounterPtr<ScriptedEmitter> emitter = MakeEmitter();
    emitter->SetRestartDelay(0.0f);
    // A restart delay alone, even of zero, makes the emitter loop.
    EXPECT_TRUE(emitter->IsLooping());
    emitter->Update(0.25f);
    EXPECT_EQ(events.restarted, 0);

    emitter->playing = false;
    emitter->emitting = false;
    emitter->Update(0.25f);  // not emitting: the restart rules wait
    EXPECT_EQ(events.restarted, 0);

    emitter->emitting = true;
    emitter->Update(0.25f);
    EXPECT_EQ(events.restarted, 1);
    EXPECT_EQ(emitter->resets, 1);
    EXPECT_FLOAT_EQ(emitter->GetElapsedTime(), 0.0f);
    EXPECT_FLOAT_EQ(emitter->GetIdleTime(), 0.0f);
    EXPECT_TRUE(emitter->IsStarted());
}

TEST_F(ParticleEmitterTest, RestartDelayCountsOnlyIdleTime) {
    const RefCounterPtr<ScriptedEmitter> emitter = MakeEmitter();
    emitter->SetRestartDelay(1.0f);
    for (int i = 0; i < 10; ++i) {
        emitter->Update(0.5f);  // playing: idle time stays 0
    }
    emitter->playing = false;
    emitter->Update(0.5f);
    EXPECT_EQ(events.restarted, 0);
    emitter->Update(0.5f);
    // The first idle step brings idle time to 0.5, below the 1.0 delay. The second reaches 1.0 and
    // restarts.
    EXPECT_EQ(events.restarted, 1);
}

TEST_F(ParticleEmitterTest, DurationEndsInParticleTimeAndStartsAgain) {
    const RefCounterPtr<ScriptedEmitter> emitter = MakeEmitter();
    emitter->SetDuration(2.0f, 2.0f);
    EXPECT_TRUE(emitter->IsLooping());
    emitter->Update(1.0f);
    EXPECT_EQ(events.restarted, 0);
    emitter->Update(1.0f);  // elapsed 2: the duration is over although particles play
    EXPECT_EQ(events.restarted, 1);
    EXPECT_FLOAT_EQ(emitter->GetElapsedTime(), 0.0f);
    // SetDuration(2, 2) can only pick 2, so the new run gets the same duration.
    EXPECT_FLOAT_EQ(emitter->GetDuration(), 2.0f);
    // The simulation was given the particle time before each step.
    ASSERT_EQ(emitter->updates.size(), 2u);
    // Each recorded update keeps the elapsed time from before its step: 0, then 1.
    EXPECT_FLOAT_EQ(emitter->updates[0].elapsed, 0.0f);
    EXPECT_FLOAT_EQ(emitter->updates[1].elapsed, 1.0f);
}

TEST_F(ParticleEmitterTest, StartDelayHoldsTheEffectBack) {
    const RefCounterPtr<ScriptedEmitter> emitter = MakeEmitter();
    emitter->SetStartDelay(1.0f);
    EXPECT_FALSE(emitter->Update(0.5f));
    EXPECT_FALSE(emitter->Update(0.25f));
    EXPECT_EQ(events.started, 0);
    // While the delay runs, the simulation is never called.
    EXPECT_TRUE(emitter->updates.empty());
    // 0.5 + 0.25 + 0.25 exactly uses up the 1.0 delay, and this same update also runs the first
    // simulation step.
    EXPECT_TRUE(emitter->Update(0.25f));  // exactly used up counts as started
    EXPECT_EQ(events.started, 1);
    EXPECT_EQ(emitter->updates.size(), 1u);
}

TEST_F(ParticleEmitterTest, SetDurationKeepsTheMaximumAtLeastTheMinimum) {
    const RefCounterPtr<ScriptedEmitter> emitter = MakeEmitter();
    emitter->SetDuration(3.0f, 1.0f);
    // The maximum is raised to meet the minimum, so the duration can only be 3.
    EXPECT_FLOAT_EQ(emitter->GetMinimumDuration(), 3.0f);
    EXPECT_FLOAT_EQ(emitter->GetMaximumDuration(), 3.0f);
    EXPECT_FLOAT_EQ(emitter->GetDuration(), 3.0f);
    emitter->SetDuration(1.0f, 2.0f);
    // The duration is chosen within [minimum, maximum], so only the range is checked.
    EXPECT_GE(emitter->GetDuration(), 1.0f);
    EXPECT_LE(emitter->GetDuration(), 2.0f);
}

TEST_F(ParticleEmitterTest, RestartArmsTheStartDelayAndSwitchesEmissionOn) {
    const RefCounterPtr<ScriptedEmitter> emitter = MakeEmitter();
    emitter->SetStartDelay(0.5f);
    emitter->Update(1.0f);
    emitter->Update(1.0f);
    emitter->emitting = false;
    emitter->Restart();
    EXPECT_TRUE(emitter->emitting);
    EXPECT_FALSE(emitter->IsStarted());
    // Restart counts as a reset, re-arms the full 0.5 start delay and turns emission back on.
    EXPECT_EQ(emitter->resets, 1);
    EXPECT_FLOAT_EQ(emitter->GetRemainingDelay(), 0.5f);
    EXPECT_FLOAT_EQ(emitter->GetElapsedTime(), 0.0f);
    EXPECT_FALSE(emitter->Update(0.25f));
    EXPECT_TRUE(emitter->Update(0.25f));
    EXPECT_EQ(events.started, 2);
    // After an explicit Restart, the end of the delay sends a second started notification, not a
    // restarted one.
    EXPECT_EQ(events.restarted, 0);
}

TEST_F(ParticleEmitterTest, ACopyWaitsItsFullStartDelayAndHasNoSinks) {
    const RefCounterPtr<ScriptedEmitter> source = MakeEmitter();
    source->SetStartDelay(1.0f);
    source->SetRestartDelay(2.0f);
    source->SetDuration(4.0f, 5.0f);
    ObjectPlacement shared;
    source->SetSharedPlacement(&shared);
    // The source has used 0.75 of its 1.0 delay, but the copy below still waits the whole second.
    source->Update(0.75f);

    const RefCounterPtr<ScriptedEmitter> copy = MakeRef<ScriptedEmitter>(*source);
    EXPECT_FLOAT_EQ(copy->GetRemainingDelay(), 1.0f);
    EXPECT_FLOAT_EQ(copy->GetRestartDelay(), 2.0f);
    EXPECT_FLOAT_EQ(copy->GetDuration(), source->GetDuration());
    EXPECT_EQ(&copy->GetFile(), file.Get());
    // The copy holds the source's shared placement, not a placement of its own.
    EXPECT_EQ(&copy->GetPlacement(), &shared);
    EXPECT_FALSE(copy->Update(0.75f));
    EXPECT_TRUE(copy->Update(0.25f));
    // The source has not started either, so no started notification has come from anyone yet.
    EXPECT_EQ(events.started, 0);  // the copy tells nobody
}

TEST_F(ParticleEmitterTest, ACopyOfARunningEmitterWaitsItsStartDelayAndTellsItsOwnSinks) {
    const RefCounterPtr<ScriptedEmitter> source = MakeEmitter();
    source->SetStartDelay(1.0f);
    source->SetRestartDelay(2.0f);
    ASSERT_FALSE(source->Update(0.75f));
    ASSERT_TRUE(source->Update(0.75f));
    source->playing = false;
    source->Update(0.5f);
    ASSERT_TRUE(source->IsStarted());
    // The source has started and has idled for half a second, so it has elapsed time and idle time
    // to copy.
    ASSERT_GT(source->GetElapsedTime(), 0.0f);

    const RefCounterPtr<ScriptedEmitter> copy = MakeRef<ScriptedEmitter>(*source);
    EventCounter copyEvents;
    copy->AddSink(&copyEvents);
    // None of the source's running state carries over. The copy starts unstarted, with zero
    // elapsed and idle time.
    EXPECT_FALSE(copy->IsStarted());
    EXPECT_FLOAT_EQ(copy->GetElapsedTime(), 0.0f);
    EXPECT_FLOAT_EQ(copy->GetIdleTime(), 0.0f);
    EXPECT_FALSE(copy->Update(0.75f));
    EXPECT_EQ(copyEvents.started, 0);
    EXPECT_TRUE(copy->Update(0.25f));
    EXPECT_EQ(copyEvents.started, 1);
    // When the copy starts, it tells only the sinks added to it, and it counts as a first start.
    EXPECT_EQ(copyEvents.restarted, 0);
}

TEST_F(ParticleEmitterTest, BoundsAreAnEmptyRectangleAtThePlacement) {
    const RefCounterPtr<ScriptedEmitter> emitter = MakeEmitter();
    emitter->GetPlacement().positions[0] = {10.0f, 20.0f};
    emitter->GetPlacement().translations[1] = {5.0f, 5.0f};
    // Without translation the rectangle collapses onto positions[0]. With translation,
    // translations[1] is added: 10 + 5 and 20 + 5.
    EXPECT_EQ(emitter->GetBounds(false), (FloatRect{10.0f, 20.0f, 10.0f, 20.0f}));
    EXPECT_EQ(emitter->GetBounds(true), (FloatRect{15.0f, 25.0f, 15.0f, 25.0f}));
}

}  // namespace
}  // namespace kol
