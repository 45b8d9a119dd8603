/*
 * Checks three layers of frame timing. IsSlowFrame and IsFastFrame classify one frame from its
 * draw, update and present seconds. PerformanceCheck adds such frames until its period has passed
 * and then gives a verdict of -1, 0 or 1. PerformanceProfiler times frames through StartFrame,
 * SetDrawEnd, SetUpdateEnd and FinishFrame, and RecordFrame then feeds the trouble level, the
 * statistics and any added checks. The fixture keeps its own clock in now, so every phase lasts
 * exactly the seconds given, and a failed check is read back by name through HasCheck.
 */
#include "engine/render/PerformanceProfiler.h"

#include <gtest/gtest.h>

#include "engine/platform/testing/TestWindow.h"
#include "engine/render/PerformanceCheck.h"

namespace kol {
namespace {

using testing::TestWindow;

// One frame at 60 Hz: the limit both for a present that is slow on its own and for draw plus
// update.
constexpr double kSixtieth = 1.0 / 60.0;

TEST(PerformanceFrames, SlowAndFastLimitsAreExclusive) {
    struct Case {
        const char* what;
        double draw;
        double update;
        double present;
        bool slow;
        bool fast;
    };
    // Slow means present alone, or draw plus update, exceeds 1/60 s. Fast needs present above
    // 0.005 s and little enough work: 0.011 s passes and 0.7/60 s does not. A value equal to a
    // limit counts as neither, and one frame can be both slow and fast.
    const Case cases[] = {
        {"exactly 1/60 s present", 0.0, 0.0, kSixtieth, false, true},
        {"present above 1/60 s", 0.0, 0.0, 0.017, true, true},
        {"work above 1/60 s", 0.010, 0.007, 0.0, true, false},
        {"exactly 0.005 s present", 0.001, 0.001, 0.005, false, false},
        {"waited with little work", 0.005, 0.006, 0.006, false, true},
        {"waited with 0.7/60 s of work", 0.0, 0.7 / 60.0, 0.006, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsSlowFrame(c.draw, c.update, c.present), c.slow);
        EXPECT_EQ(IsFastFrame(c.draw, c.update, c.present), c.fast);
    }
}

// Frames of a fixed length fed until the period is over.
int FeedUntilVerdict(PerformanceCheck& check, int frames, double draw, double update, double present) {
    for (int i = 0; i < frames; ++i) {
        check.AddFrame(draw, update, present);
    }
    return check.GetVerdict();
}

TEST(PerformanceCheck, JudgesWhenThePeriodIsOver) {
    // 10 frames over 0.2 s, 2 of them slow: 0.2 > 0.1.
    PerformanceCheck slow("", 0.2);
    for (int i = 0; i < 8; ++i) {
        slow.AddFrame(0.010, 0.005, 0.005);
    }
    slow.AddFrame(0.0, 0.0, 0.030);
    // Nine frames add up to 8 x 0.020 + 0.030 = 0.19 s, under the 0.2 s period, so there is no
    // verdict yet.
    EXPECT_EQ(slow.GetVerdict(), 0);
    slow.AddFrame(0.0, 0.0, 0.030);
    EXPECT_EQ(slow.GetVerdict(), -1);

    // 19 fast frames are too few; 20 give +1.
    PerformanceCheck fast("", 0.1);
    // Each frame lasts just over 0.1/19 s, so 19 frames pass the period; their count, not the
    // time, keeps the verdict at 0.
    const double present = 0.1 / 19 + 0.0001;
    EXPECT_EQ(FeedUntilVerdict(fast, 19, 0.0, 0.0, present), 0);
    PerformanceCheck twenty("", 0.1);
    EXPECT_EQ(FeedUntilVerdict(twenty, 20, 0.0, 0.0, 0.1 / 20 + 0.0001), 1);

    // Neither slow nor fast enough: no verdict, and counting starts again.
    PerformanceCheck middling("", 0.1);
    // Work of 0.004 s is not slow and a present of 0.001 s is not fast, so 30 frames of 0.005 s
    // pass the period with no verdict.
    EXPECT_EQ(FeedUntilVerdict(middling, 30, 0.002, 0.002, 0.001), 0);
    middling.Reset();
    // Frames of 0.0051 s are fast and 20 of them end the period at 0.102 s; the +1 comes from the
    // frames after Reset alone.
    EXPECT_EQ(FeedUntilVerdict(middling, 20, 0.0, 0.0, 0.0051), 1);
}

class PerformanceProfilerTest : public ::testing::Test {
protected:
    // Records one frame whose phases take the given seconds.
    void Frame(double draw, double update, double present) {
        profiler.StartFrame(now);
        now += draw;
        profiler.SetDrawEnd(now);
        now += update;
        profiler.SetUpdateEnd(now);
        now += present;
        // FinishFrame returns false when no frame is in progress, and RecordFrame is only called
        // for a finished frame.
        if (profiler.FinishFrame(now)) {
            profiler.RecordFrame();
        }
    }
    // A window of 30 frames with the given number of slow ones.
    void Window(int slowFrames) {
        for (int i = 0; i < PerformanceProfiler::kFramesPerWindow; ++i) {
            // Slow frames have a 0.020 s present, above 1/60 s; the others take 0.012 s in all and
            // are not slow.
            Frame(0.001, 0.001, i < slowFrames ? 0.020 : 0.010);
        }
    }
    void SlowFrames(int count) {
        for (int i = 0; i < count; ++i) {
            // Draw plus update of 0.020 s makes each frame slow, and each frame lasts 0.030 s, so
            // 120 of them span 3.6 s.
            Frame(0.010, 0.010, 0.010);
        }
    }

    double now = 1000.0;
    RefCounterPtr<TestWindow> window = MakeRef<TestWindow>();
    PerformanceProfiler profiler{window};
};

TEST_F(PerformanceProfilerTest, TheTroubleLevelJumpsAfterSevenTroubledWindowsAndFallsAfterEightCalmOnes) {
    // Three slow frames in 30 make a troubled window: the first six raise the level by one each,
    // and the seventh jumps it from 6 to 14.
    for (int level : {1, 2, 3, 4, 5, 6, 14}) {
        Window(3);
        EXPECT_EQ(profiler.GetTroubleLevel(), level);
    }
    Window(3);
    EXPECT_EQ(profiler.GetTroubleLevel(), 14);
    // Two slow frames in 30 count as calm: each calm window lowers the level by one, and the
    // eighth drops it from 7 straight to 0.
    for (int level : {13, 12, 11, 10, 9, 8, 7, 0}) {
        Window(2);
        EXPECT_EQ(profiler.GetTroubleLevel(), level);
    }
    Window(0);
    EXPECT_EQ(profiler.GetTroubleLevel(), 0);
}

TEST_F(PerformanceProfilerTest, TheLevelMovesOnlyAtTheEndOfAWindow) {
    // Slow frames accumulate in the statistics until the 30th ends the window, raises the level
    // and sets the count back to 0.
    SlowFrames(29);
    EXPECT_EQ(profiler.GetTroubleLevel(), 0);
    EXPECT_EQ(profiler.GetStatistics().slowFrames, 29);
    SlowFrames(1);
    EXPECT_EQ(profiler.GetTroubleLevel(), 1);
    EXPECT_EQ(profiler.GetStatistics().slowFrames, 0);
}

TEST_F(PerformanceProfilerTest, KeepsTheWorstFrameAndTheDrawCalls) {
    Frame(0.001, 0.002, 0.003);
    profiler.StartFrame(now);
    profiler.CountDrawCall();
    profiler.CountDrawCall();
    now += 0.004;
    profiler.SetDrawEnd(now);
    now += 0.005;
    profiler.SetUpdateEnd(now);
    now += 0.006;
    ASSERT_TRUE(profiler.FinishFrame(now));
    profiler.RecordFrame();
    Frame(0.001, 0.001, 0.001);
    const PerformanceStatistics& s = profiler.GetStatistics();
    EXPECT_NEAR(s.worstDraw, 0.004, 1e-9);
    EXPECT_NEAR(s.worstUpdate, 0.005, 1e-9);
    EXPECT_NEAR(s.worstPresent, 0.006, 1e-9);
    EXPECT_EQ(s.mostDrawCalls, 2);
    // drawCalls belongs to the current frame, which made none, while mostDrawCalls keeps the
    // highest count of all frames.
    EXPECT_EQ(s.drawCalls, 0);
    EXPECT_FALSE(profiler.FinishFrame(now));  // no frame in progress
}

TEST_F(PerformanceProfilerTest, AFailedDefaultCheckIsRemembered) {
    profiler.AddCheck();
    SlowFrames(120);  // 3.6 s of slow frames
    // The failure is kept under the default check's empty name; other names report nothing.
    EXPECT_TRUE(profiler.HasCheck(""));
    EXPECT_FALSE(profiler.HasCheck("zoom"));
}

TEST_F(PerformanceProfilerTest, AHostProgramsWindowNeverReportsAFailedCheck) {
    // Every frame here is slow, yet a profiler on a TestAlienWindow reports no failed check.
    PerformanceProfiler hosted{MakeRef<testing::TestAlienWindow>()};
    hosted.AddCheck();
    for (int i = 0; i < 120; ++i) {
        hosted.StartFrame(now);
        now += 0.030;
        hosted.SetDrawEnd(now);
        hosted.SetUpdateEnd(now);
        ASSERT_TRUE(hosted.FinishFrame(now));
        hosted.RecordFrame();
    }
    EXPECT_FALSE(hosted.HasCheck(""));
}

TEST_F(PerformanceProfilerTest, ADecidedCheckIsNotAddedAgainUntilTheChecksAreReset) {
    profiler.AddCheck(MakeRef<PerformanceCheck>("effects", 0.1));
    SlowFrames(4);
    // Four slow frames of 0.030 s pass the 0.1 s period, so the check fails.
    EXPECT_TRUE(profiler.HasCheck("effects"));
    // A fast verdict would clear the failure; the decided name blocks the check.
    profiler.AddCheck(MakeRef<PerformanceCheck>("effects", 0.1));
    for (int i = 0; i < 20; ++i) {
        Frame(0.0, 0.0, 0.0051);
    }
    EXPECT_TRUE(profiler.HasCheck("effects"));
    // ResetChecks with no delay forgets the decided names, so the same check can be added again
    // and its fast verdict clears the failure.
    profiler.ResetChecks(0.0f);
    profiler.AddCheck(MakeRef<PerformanceCheck>("effects", 0.1));
    for (int i = 0; i < 20; ++i) {
        Frame(0.0, 0.0, 0.0051);
    }
    EXPECT_FALSE(profiler.HasCheck("effects"));
}

TEST_F(PerformanceProfilerTest, AnActiveCheckOfTheSameNameIsNotAddedTwice) {
    const RefCounterPtr<PerformanceCheck> first = MakeRef<PerformanceCheck>("", 10.0);
    profiler.AddCheck(first);
    // The default check is refused because the 10 s check holds its name, and that check's period
    // is far from over after 3.3 s.
    profiler.AddCheck();
    profiler.RemoveCheck();
    SlowFrames(110);  // 3.3 s: a second default check would have failed
    EXPECT_FALSE(profiler.HasCheck(""));
}

TEST_F(PerformanceProfilerTest, ResizesHoldTheChecksBackForThreeSecondsEach) {
    // Each change of video mode holds the checks back for 3 s, so two changes give 6 s.
    window->SetVideoMode({1024, 768, 32}, false);
    window->SetVideoMode({800, 600, 32}, false);
    profiler.AddCheck(MakeRef<PerformanceCheck>("", 0.05));
    SlowFrames(199);  // 5.97 s of the 6 s delay
    EXPECT_FALSE(profiler.HasCheck(""));
    // After 6.06 s the hold is over, and the slow frames that follow pass the 0.05 s period.
    SlowFrames(3);
    EXPECT_TRUE(profiler.HasCheck(""));
}

TEST_F(PerformanceProfilerTest, ADeviceResetHoldsTheChecksBackForFiveSeconds) {
    profiler.ResetChecks(5.0f);
    profiler.AddCheck(MakeRef<PerformanceCheck>("", 0.05));
    SlowFrames(166);  // 4.98 s
    EXPECT_FALSE(profiler.HasCheck(""));
    // At 5.07 s the 5 s hold is over, and the slow frames after it fail the 0.05 s check.
    SlowFrames(3);
    EXPECT_TRUE(profiler.HasCheck(""));
}

TEST_F(PerformanceProfilerTest, AnInactiveOrSuspendedWindowFeedsNoCheck) {
    profiler.AddCheck(MakeRef<PerformanceCheck>("", 0.05));
    window->SetActive(false);
    // Ten slow frames span 0.3 s, enough to fail a 0.05 s check had they been fed.
    SlowFrames(10);
    EXPECT_FALSE(profiler.HasCheck(""));
    window->SetActive(true);
    window->renderingSuspended = true;
    SlowFrames(10);
    EXPECT_FALSE(profiler.HasCheck(""));
    window->renderingSuspended = false;
    // Three fed slow frames, 0.09 s, pass the period, so frames were held back only while the
    // window was inactive or suspended.
    SlowFrames(3);
    EXPECT_TRUE(profiler.HasCheck(""));
}

}  // namespace
}  // namespace kol
