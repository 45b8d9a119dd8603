#include "game/modes/LevelRewardCounter.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/base/testing/ThrownMessage.h"

namespace Ombrion {
namespace {

// More frames than any count below needs; a count that runs past it hangs.
constexpr int kFrameLimit = 100000;

// Three stars at level index 4 of 10 + 2 per level (18 each); 12.5 s of
// overtime at 4 points per second.
const RewardPoints kIssuePoints{4.0f, 0.0f, 10.0f, 2.0f};
const SolvedLevel kThreeStarsTimed{4, true, 60.0f, 40.0f, 27.5f, {true, true, true}};

RewardCountTiming NoDelays() {
    RewardCountTiming timing;
    timing.timeDelay = 0.0f;
    timing.starsDelay = 0.0f;
    return timing;
}

// Runs the count to its end; every shown value in order.
std::vector<int64_t> RunToEnd(LevelRewardCounter& counter, float dt) {
    std::vector<int64_t> shown;
    for (int frame = 0; frame < kFrameLimit && !counter.IsFinished(); ++frame) {
        counter.Update(dt);
        shown.push_back(counter.GetShownAccount());
    }
    EXPECT_TRUE(counter.IsFinished()) << "the count did not end in " << kFrameLimit << " frames";
    return shown;
}

struct RewardCase {
    const char* name;
    SolvedLevel level;
    RewardPoints points;
    int64_t reward;
};

const std::vector<RewardCase> kRewardCases = {
    {"three stars and overtime", kThreeStarsTimed, kIssuePoints, 104},
    {"zen play pays no time", {4, false, 60.0f, 40.0f, 27.5f, {true, true, true}}, kIssuePoints, 54},
    {"no star pays the time only", {4, true, 60.0f, 40.0f, 27.5f, {false, false, false}}, kIssuePoints, 50},
    {"past the pay limit pays the stars only",
     {4, true, 60.0f, 40.0f, 45.0f, {true, false, true}},
     kIssuePoints,
     36},
    {"a reward of 99.9 is 99",
     {0, true, 60.0f, 40.0f, 30.0f, {true, true, true}},
     {0.99f, 0.0f, 30.0f, 0.0f},
     99},
    {"whole points counted in small frames",
     {0, true, 10.0f, 10.0f, 0.0f, {true, false, false}},
     {10.0f, 0.0f, 10.0f, 0.0f},
     110},
};

TEST(LevelRewardCounterTest, CreditsTheWholeRewardTruncatedAtTheStart) {
    for (const RewardCase& test : kRewardCases) {
        SCOPED_TRACE(test.name);
        LevelRewardCounter counter(NoDelays(), test.points);
        EXPECT_EQ(counter.Start(test.level, 1000), 1000 + test.reward);
        EXPECT_EQ(counter.GetCreditedAccount(), 1000 + test.reward);
        EXPECT_EQ(counter.GetShownAccount(), 1000);
    }
}

// The count on screen runs from the account before the reward up to exactly the
// credited account, never back and never past it, whatever the frame rate.
TEST(LevelRewardCounterTest, CountEndsOnTheCreditedAccount) {
    for (const RewardCase& test : kRewardCases) {
        // A step of 0.25 s brings the timers to exactly 0.
        for (const float dt : {1.0f / 144.0f, 1.0f / 60.0f, 1.0f / 30.0f, 0.25f, 0.3f}) {
            SCOPED_TRACE(std::string(test.name) + " at dt " + std::to_string(dt));
            LevelRewardCounter counter(RewardCountTiming{}, test.points);
            const int64_t credited = counter.Start(test.level, 1000);
            const std::vector<int64_t> shown = RunToEnd(counter, dt);
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back(), credited);
            EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
            EXPECT_LE(*std::max_element(shown.begin(), shown.end()), credited);
        }
    }
}

TEST(LevelRewardCounterTest, ZenPlayHasNoTimeToPayOut) {
    LevelRewardCounter counter(NoDelays(), kIssuePoints);
    counter.Start({4, false, 60.0f, 40.0f, 27.5f, {true, true, true}}, 0);
    EXPECT_EQ(counter.GetTimeLeft(), 0.0f);
    EXPECT_EQ(counter.GetOvertime(), 0.0f);
    EXPECT_EQ(counter.GetOvertimePoints(), 0.0f);
    EXPECT_FALSE(counter.Update(0.1f).payoutStarted);
    EXPECT_EQ(counter.GetCurrentStar(), 0) << "the stars follow at once";
}

// With "TimeSpeed" 100 the bar empties a full limit in one second; the time
// bonus grows with the overtime paid out and stops there without stars.
TEST(LevelRewardCounterTest, PaysTheTimeOutAtTheTimeSpeed) {
    LevelRewardCounter counter(NoDelays(), kIssuePoints);
    counter.Start({4, true, 60.0f, 40.0f, 0.0f, {false, false, false}}, 0);
    EXPECT_TRUE(counter.Update(0.25f).payoutStarted);
    EXPECT_FLOAT_EQ(counter.GetTimeLeft(), 45.0f);
    EXPECT_FLOAT_EQ(counter.GetOvertime(), 25.0f);
    EXPECT_EQ(counter.GetShownAccount(), 60);
    EXPECT_FALSE(counter.Update(0.5f).payoutStarted);
    EXPECT_FLOAT_EQ(counter.GetTimeLeft(), 15.0f);
    EXPECT_EQ(counter.GetOvertime(), 0.0f);
    EXPECT_EQ(counter.GetShownAccount(), 160);
    counter.Update(0.25f);
    EXPECT_EQ(counter.GetTimeLeft(), 0.0f);
    counter.Update(0.0f);
    EXPECT_TRUE(counter.IsFinished());
    EXPECT_EQ(counter.GetShownAccount(), 160);
}

TEST(LevelRewardCounterTest, WaitsTheDelaysBeforeTimeAndStars) {
    RewardCountTiming timing;
    timing.timeDelay = 0.5f;
    timing.starsDelay = 0.5f;
    LevelRewardCounter counter(timing, kIssuePoints);
    counter.Start({4, true, 10.0f, 10.0f, 5.0f, {true, false, false}}, 0);
    counter.Update(0.5f);
    EXPECT_FLOAT_EQ(counter.GetTimeLeft(), 5.0f) << "the time delay holds the bar";
    counter.Update(0.5f);
    EXPECT_EQ(counter.GetTimeLeft(), 0.0f);
    EXPECT_EQ(counter.Update(0.5f).starLaunched, -1) << "the stars delay holds the stars";
    EXPECT_EQ(counter.Update(0.0f).starLaunched, 0);
}

// The stars of the reached goals fly in index order, each jumping up to its
// jump size and back before it lands, and each adds its points over its step.
TEST(LevelRewardCounterTest, StarsFlyInOrderAndJump) {
    RewardCountTiming timing = NoDelays();
    timing.starJumpTime = 0.1f;
    timing.starJumpSize = 150.0f;
    timing.trailTime = 0.8f;
    LevelRewardCounter counter(timing, {0.0f, 0.0f, 10.0f, 0.0f});
    counter.Start({0, false, 0.0f, 0.0f, 0.0f, {true, false, true}}, 0);

    std::vector<std::string> events;
    float scale = 0.0f;
    float highest = 0.0f;
    for (int frame = 0; frame < kFrameLimit && !counter.IsFinished(); ++frame) {
        const RewardCountFrame step = counter.Update(0.05f);
        scale += step.starScaleStep;
        highest = std::max(highest, scale);
        if (step.starLaunched >= 0) {
            events.push_back("launched " + std::to_string(step.starLaunched));
        }
        if (step.starLanded >= 0) {
            events.push_back("landed " + std::to_string(step.starLanded) + " at " + std::to_string(scale));
            EXPECT_EQ(counter.GetShownAccount(), step.starLanded == 0 ? 2 : 12);
        }
    }
    EXPECT_EQ(events, (std::vector<std::string>{"launched 0", "landed 0 at 0.000000", "launched 2",
                                                "landed 2 at 0.000000"}));
    EXPECT_FLOAT_EQ(highest, 0.5f);
    EXPECT_EQ(counter.GetShownAccount(), 20);
}

TEST(LevelRewardCounterTest, EmitterRunsFasterTheLessTimeIsPaid) {
    struct EmitterCase {
        float timeSpeed;
        SolvedLevel level;
        float speed;
    };
    const std::vector<EmitterCase> cases = {
        {100.0f, {0, true, 60.0f, 40.0f, 0.0f, {}}, 1.0f},   // f = 1
        {50.0f, {0, true, 60.0f, 40.0f, 0.0f, {}}, 0.5f},    // f = 2
        {100.0f, {0, true, 60.0f, 40.0f, 20.0f, {}}, 2.0f},  // f = 0.5, capped
        {100.0f, {0, true, 60.0f, 40.0f, 30.0f, {}}, 2.0f},  // f = 0.25
        {100.0f, {0, false, 60.0f, 40.0f, 0.0f, {}}, 2.0f},  // zen: f = 0
        {100.0f, {0, true, 60.0f, 0.0f, 0.0f, {}}, 2.0f},    // no pay limit
    };
    for (const EmitterCase& test : cases) {
        RewardCountTiming timing;
        timing.timeSpeed = test.timeSpeed;
        LevelRewardCounter counter(timing);
        counter.Start(test.level, 0);
        EXPECT_FLOAT_EQ(counter.GetEmitterSpeed(), test.speed)
            << "time speed " << test.timeSpeed << ", elapsed " << test.level.elapsed;
    }
}

// Durations of 0 end the count in a few frames instead of holding it forever.
TEST(LevelRewardCounterTest, ZeroDurationsStillEnd) {
    const RewardCountTiming instant{100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 200.0f};
    LevelRewardCounter counter(instant, kIssuePoints);
    const int64_t credited = counter.Start(kThreeStarsTimed, 7);
    const std::vector<int64_t> shown = RunToEnd(counter, 1.0f / 60.0f);
    EXPECT_LT(shown.size(), 100u);
    EXPECT_EQ(counter.GetShownAccount(), credited);
}

TEST(LevelRewardCounterTest, RefusesTimingsThatWouldNeverEnd) {
    RewardCountTiming stopped;
    stopped.timeSpeed = 0.0f;
    EXPECT_EQ(kol::testing::ThrownMessage([&] { LevelRewardCounter counter(stopped); }),
              "The solved popup's \"TimeSpeed\" is a per cent above 0, not 0.000000.");
    RewardCountTiming backwards;
    backwards.trailTime = -1.0f;
    EXPECT_EQ(kol::testing::ThrownMessage([&] { LevelRewardCounter counter(backwards); }),
              "The solved popup's \"TrailTime\" is a time of 0 or more, not -1.000000.");
}

}  // namespace
}  // namespace Ombrion
