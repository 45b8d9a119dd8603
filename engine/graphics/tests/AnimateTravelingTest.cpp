/*
 * Checks how AnimateTraveling moves an ObjectPlacement along a path of relative offsets at a given
 * speed, with each Step taking a time. The tests cover the stop, two-way, two-way cycle and cycle
 * modes, an empty path and a near-zero speed, which translation gets moved, a callback that
 * changes leg targets, and copying an animation partway along. Positions are read as the sum of
 * all translations and compared within 1e-4.
 */
#include "engine/graphics/AnimateTraveling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace kol {
namespace {

// Path entries add up: the first leg goes to (10, 0) and the second to (10, 10). That makes 20
// units, or 2 time units at speed 10.
const std::vector<FloatPoint> kCorner = {{10, 0}, {0, 10}};

FloatPoint PositionOf(const ObjectPlacement& placement) {
    return SumPlacementOffsets(placement.translations);
}

void ExpectAt(const ObjectPlacement& placement, float x, float y) {
    const FloatPoint position = PositionOf(placement);
    EXPECT_NEAR(position.x, x, 1e-4f);
    EXPECT_NEAR(position.y, y, 1e-4f);
}

TEST(AnimateTravelingTest, StopModeReachesTheEndThenEnds) {
    ObjectPlacement placement;
    const RefCounterPtr<AnimateTraveling> travel =
        MakeRef<AnimateTraveling>(FloatPoint{}, kTravelStop, 10, kCorner);
    EXPECT_TRUE(travel->Step(placement, 2.0f));
    ExpectAt(placement, 10, 10);
    // Once the end is reached, Step returns false and the position does not change.
    EXPECT_FALSE(travel->Step(placement, 0.1f));
    EXPECT_FALSE(travel->Step(placement, 0.1f));
    ExpectAt(placement, 10, 10);
}

TEST(AnimateTravelingTest, MovesAtItsSpeedAcrossPathEntriesInOneStep) {
    ObjectPlacement placement;
    const RefCounterPtr<AnimateTraveling> half =
        MakeRef<AnimateTraveling>(FloatPoint{}, kTravelStop, 10, kCorner);
    EXPECT_TRUE(half->Step(placement, 0.5f));
    ExpectAt(placement, 5, 0);

    ObjectPlacement other;
    const RefCounterPtr<AnimateTraveling> longer =
        MakeRef<AnimateTraveling>(FloatPoint{}, kTravelStop, 10, kCorner);
    // 1.5 at speed 10 is 15 units: the whole 10-unit first leg, then 5 up the second, which gives
    // (10, 5).
    EXPECT_TRUE(longer->Step(other, 1.5f));
    ExpectAt(other, 10, 5);
}

TEST(AnimateTravelingTest, DiagonalStepsKeepTheSpeedAndTheDirection) {
    ObjectPlacement placement;
    const RefCounterPtr<AnimateTraveling> travel =
        MakeRef<AnimateTraveling>(FloatPoint{}, kTravelStop, 5, std::vector<FloatPoint>{{-30, 40}});
    EXPECT_TRUE(travel->Step(placement, 2.0f));
    // The leg (-30, 40) is 50 long, so 2 * 5 = 10 units is a fifth of it, (-6, 8). The next 8 time
    // units cover the remaining 40.
    ExpectAt(placement, -6, 8);
    EXPECT_TRUE(travel->Step(placement, 8.0f));
    ExpectAt(placement, -30, 40);
}

TEST(AnimateTravelingTest, TwoWayGoesOutAndBackThenEnds) {
    ObjectPlacement placement;
    const RefCounterPtr<AnimateTraveling> travel =
        MakeRef<AnimateTraveling>(FloatPoint{}, kTravelTwoWay, 10, kCorner);
    EXPECT_TRUE(travel->Step(placement, 2.0f));
    ExpectAt(placement, 10, 10);
    EXPECT_TRUE(travel->Step(placement, 0.5f));  // the turn uses up the step
    EXPECT_TRUE(travel->Step(placement, 1.5f));
    // After the turn, 15 units back cover the 10 down to (10, 0) and then 5 left to (5, 0).
    ExpectAt(placement, 5, 0);
    EXPECT_TRUE(travel->Step(placement, 0.5f));
    ExpectAt(placement, 0, 0);
    EXPECT_FALSE(travel->Step(placement, 0.5f));
    ExpectAt(placement, 0, 0);
}

TEST(AnimateTravelingTest, TwoWayCycleNeverEnds) {
    ObjectPlacement placement;
    const RefCounterPtr<AnimateTraveling> travel =
        MakeRef<AnimateTraveling>(FloatPoint{}, kTravelTwoWayCycle, 10, kCorner);
    // Forty steps of 0.7 go back and forth many times, and Step keeps returning true while staying
    // inside the 10 x 10 box.
    for (int step = 0; step < 40; ++step) {
        EXPECT_TRUE(travel->Step(placement, 0.7f)) << step;
        const FloatPoint position = PositionOf(placement);
        EXPECT_TRUE(position.x >= -1e-4f && position.x <= 10.0001f && position.y >= -1e-4f &&
                    position.y <= 10.0001f)
            << step;
    }
}

TEST(AnimateTravelingTest, CycleTravelsBackToTheStartInAStraightLine) {
    ObjectPlacement placement;
    const RefCounterPtr<AnimateTraveling> travel =
        MakeRef<AnimateTraveling>(FloatPoint{}, kTravelCycle, 10, kCorner);
    EXPECT_TRUE(travel->Step(placement, 2.0f));
    EXPECT_TRUE(travel->Step(placement, 0.1f));  // starts over
    // The straight way back from (10, 10) is sqrt(200), about 14.14, long, so it takes that length
    // divided by 10. Half of it lands at (5, 5), and an extra 0.5 carries 5 units along the first
    // leg again.
    const float diagonal = std::sqrt(200.0f) / 10.0f;
    EXPECT_TRUE(travel->Step(placement, diagonal / 2));
    ExpectAt(placement, 5, 5);
    EXPECT_TRUE(travel->Step(placement, diagonal / 2 + 0.5f));
    ExpectAt(placement, 5, 0);
}

TEST(AnimateTravelingTest, NoPathOrNoSpeedNeverMovesNorEnds) {
    ObjectPlacement placement;
    const RefCounterPtr<AnimateTraveling> empty =
        MakeRef<AnimateTraveling>(FloatPoint{}, kTravelStop, 10, std::vector<FloatPoint>{});
    const RefCounterPtr<AnimateTraveling> still =
        MakeRef<AnimateTraveling>(FloatPoint{}, kTravelStop, 0.000001f, kCorner);
    for (int step = 0; step < 3; ++step) {
        // Near-zero speed over 5 time units moves only 0.000005, which is below the tolerance.
        // Both animations move the same placement, and it stays at the origin.
        EXPECT_TRUE(empty->Step(placement, 5));
        EXPECT_TRUE(still->Step(placement, 5));
    }
    ExpectAt(placement, 0, 0);
}

TEST(AnimateTravelingTest, OnlyTheFirstTranslationMovesAndOthersStayPut) {
    ObjectPlacement placement;
    placement.translations[0] = {1, 1};
    placement.translations[2] = {100, 0};
    const RefCounterPtr<AnimateTraveling> travel =
        MakeRef<AnimateTraveling>(PositionOf(placement), kTravelStop, 10, kCorner);
    EXPECT_TRUE(travel->Step(placement, 0.5f));
    EXPECT_TRUE(travel->Step(placement, 0.5f));
    ExpectAt(placement, 111, 1);
    EXPECT_FLOAT_EQ(placement.translations[0].x, 11.0f);
    EXPECT_EQ(placement.translations[2].x, 100.0f);
}

// Moves the target of the first leg further out, once.
class WideningCallback : public TravelingTargetCallback {
public:
    bool AdjustTarget(AnimateTraveling& /*animation*/, int index, int direction,
                      FloatPoint& target) override {
        calls.push_back({index, direction});
        // Only the first request for index 0 widens the target to x = 20; every other request
        // leaves the target unchanged.
        if (index != 0 || widened_) {
            return false;
        }
        widened_ = true;
        target.x = 20;
        return true;
    }
    std::vector<std::pair<int, int>> calls;

private:
    bool widened_ = false;
};

TEST(AnimateTravelingTest, CallbackIsAskedFirstAndItsTargetIsFollowed) {
    ObjectPlacement placement;
    WideningCallback callback;
    const RefCounterPtr<AnimateTraveling> travel =
        MakeRef<AnimateTraveling>(FloatPoint{}, kTravelStop, 10, kCorner);
    EXPECT_TRUE(travel->Step(placement, 0.5f, &callback));
    EXPECT_TRUE(travel->Step(placement, 1.0f, &callback));
    // The first step covers 5 units and the second 10 more, so the position is 15 along the
    // widened leg to (20, 0), not at its original end (10, 0).
    ExpectAt(placement, 15, 0);
    // Asked again for every path entry a step reaches.
    const std::vector<std::pair<int, int>> expected = {{-1, 1}, {0, 1}, {0, 1}};
    EXPECT_EQ(callback.calls, expected);

    // A copy made partway along continues exactly as the original does, even without the callback.
    const RefCounterPtr<AnimateTraveling> copy = MakeRef<AnimateTraveling>(*travel);
    ObjectPlacement copied = placement;
    EXPECT_TRUE(copy->Step(copied, 0.5f));
    EXPECT_TRUE(travel->Step(placement, 0.5f));
    ExpectAt(copied, PositionOf(placement).x, PositionOf(placement).y);
}

}  // namespace
}  // namespace kol
