#include "engine/screens/TransitionProgress.h"

#include <gtest/gtest.h>

#include <vector>

namespace kol {
namespace {

struct Trace {
    std::vector<float> values;
    std::vector<bool> finished;
};

// The progress and the finished answer after each of the steps.
Trace StepTimes(TransitionProgress& progress, float delta, int steps) {
    Trace trace;
    for (int i = 0; i < steps; ++i) {
        progress.Step(delta);
        trace.values.push_back(progress.GetValue());
        trace.finished.push_back(progress.IsFinished());
    }
    return trace;
}

TEST(TransitionProgressTest, StartsAtTheStartOfItsDirection) {
    EXPECT_EQ(TransitionProgress(true, 1.0f).GetValue(), 0.0f);
    EXPECT_EQ(TransitionProgress(false, 1.0f).GetValue(), 1.0f);
    EXPECT_FALSE(TransitionProgress(true, 1.0f).IsFinished());
    EXPECT_FALSE(TransitionProgress(false, 0.0f).IsFinished());
}

// One second at a quarter second a step: the end is reached in step 4, seen
// in step 5, and the transition is finished from step 6 on.
TEST(TransitionProgressTest, ReachesItsEndInStepFourAndFinishesInStepSix) {
    TransitionProgress opening(true, 1.0f);
    const Trace open = StepTimes(opening, 0.25f, 7);
    EXPECT_EQ(open.values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(open.finished, (std::vector<bool>{false, false, false, false, false, true, true}));

    TransitionProgress closing(false, 1.0f);
    const Trace close = StepTimes(closing, 0.25f, 7);
    EXPECT_EQ(close.values, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(close.finished, open.finished);
}

TEST(TransitionProgressTest, AStepPastTheEndStopsAtTheEnd) {
    TransitionProgress opening(true, 0.5f);
    opening.Step(0.4f);
    opening.Step(0.4f);
    EXPECT_EQ(opening.GetValue(), 1.0f);
    TransitionProgress closing(false, 0.5f);
    closing.Step(2.0f);
    EXPECT_EQ(closing.GetValue(), 0.0f);
}

// A clock standing still (a swallowed first advance) does not move it.
TEST(TransitionProgressTest, AStepOfNoTimeChangesNothing) {
    TransitionProgress opening(true, 1.0f);
    const Trace trace = StepTimes(opening, 0.0f, 5);
    EXPECT_EQ(trace.values, std::vector<float>(5, 0.0f));
    EXPECT_EQ(trace.finished, std::vector<bool>(5, false));
}

// Without a positive duration it stands at its end from the first step (so
// the screen is drawn where it is going) and finishes after its second.
TEST(TransitionProgressTest, NoDurationShowsTheEndAtOnceAndFinishesInStepTwo) {
    for (const float duration : {0.0f, -1.0f}) {
        TransitionProgress opening(true, duration);
        const Trace open = StepTimes(opening, 0.25f, 3);
        EXPECT_EQ(open.values, (std::vector<float>{1.0f, 1.0f, 1.0f})) << duration;
        EXPECT_EQ(open.finished, (std::vector<bool>{false, true, true})) << duration;

        TransitionProgress closing(false, duration);
        const Trace close = StepTimes(closing, 0.0f, 3);
        EXPECT_EQ(close.values, (std::vector<float>{0.0f, 0.0f, 0.0f})) << duration;
        EXPECT_EQ(close.finished, open.finished) << duration;
    }
}

}  // namespace
}  // namespace kol
