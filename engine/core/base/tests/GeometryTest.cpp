/*
 * Checks the rectangle, rounding, tolerance and stepping helpers from Geometry.h and the seedable
 * random generator from Random.h, one behaviour per test, with literal inputs and expected values.
 */
#include "engine/core/base/Geometry.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/core/base/Hook.h"
#include "engine/core/base/Random.h"

namespace kol {
namespace {

TEST(Geometry, PointsOnTheLeftAndTopEdgesAreInside) {
    // Inside means left and top inclusive, right and bottom exclusive, so a rect 10 wide and 5
    // high holds x in [0, 10) and y in [0, 5).
    const FloatRect rect{0, 0, 10, 5};
    EXPECT_TRUE(IsPointInRect({0, 0}, rect));
    EXPECT_TRUE(IsPointInRect({9.99f, 4.99f}, rect));
    EXPECT_FALSE(IsPointInRect({10, 1}, rect));
    EXPECT_FALSE(IsPointInRect({1, 5}, rect));
}

TEST(Geometry, IntersectRects) {
    FloatRect out{9, 9, 9, 9};
    EXPECT_TRUE(IntersectRects({0, 0, 10, 10}, {5, -5, 20, 7}, &out));
    EXPECT_EQ(out, (FloatRect{5, 0, 10, 7}));
    out = {9, 9, 9, 9};
    // Rectangles that only share an edge do not intersect, and the output is reset to an empty
    // rect rather than left as it was.
    EXPECT_FALSE(IntersectRects({0, 0, 10, 10}, {10, 0, 20, 10}, &out));  // touching edges
    EXPECT_EQ(out, (FloatRect{}));
    // The output argument can be left out when only the answer is needed.
    EXPECT_FALSE(IntersectRects({0, 0, 1, 1}, {2, 2, 3, 3}));
}

TEST(Geometry, RoundRectRoundsHalfUp) {
    // Halves round up even below zero: -2.5 goes to -2 and -0.51 goes to -1.
    EXPECT_EQ(RoundRect({2.5f, -2.5f, 0.49f, -0.51f}), (IntRect{3, -2, 0, -1}));
}

TEST(Geometry, RoundUpToPowerOfTwo) {
    // Zero and negative values give 1, and an exact power of two stays as it is.
    const std::pair<int, int> cases[] = {{-5, 1}, {0, 1},     {1, 1},     {2, 2},
                                         {3, 4},  {511, 512}, {512, 512}, {513, 1024}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(RoundUpToPowerOfTwo(value), expected) << value;
    }
}

TEST(Geometry, Tolerances) {
    EXPECT_EQ(SignWithTolerance(0.5f, 0.1f), 1);
    EXPECT_EQ(SignWithTolerance(-0.5f, 0.1f), -1);
    // A value equal to the tolerance counts as zero here, yet IsNearZero below treats -0.1 against
    // 0.1 as not near.
    EXPECT_EQ(SignWithTolerance(0.1f, 0.1f), 0);
    EXPECT_TRUE(IsNearZero(0.05f, 0.1f));
    EXPECT_FALSE(IsNearZero(-0.1f, 0.1f));
    EXPECT_FLOAT_EQ(Abs(-3.0f), 3.0f);
}

TEST(Geometry, StepTowardsNeverPassesTheTarget) {
    // The step is the product of the last two arguments: 4 * 0.3 = 1.2 would pass 1, so the result
    // stops at 1, while 2 * 0.1 = 0.2 takes 1 down to 0.8.
    EXPECT_FLOAT_EQ(StepTowards(0, 1, 4, 0.3f), 1.0f);
    EXPECT_FLOAT_EQ(StepTowards(1, 0, 2, 0.1f), 0.8f);
    EXPECT_FLOAT_EQ(StepTowards(1, 1.000001f, 2, 0.1f), 1.000001f);
    EXPECT_FLOAT_EQ(StepTowards(0, -1, 1, 0.25f), -0.25f);
}

TEST(Geometry, VectorsDifferComparesExactly) {
    EXPECT_FALSE(VectorsDiffer({1, 2}, {1, 2}));
    EXPECT_TRUE(VectorsDiffer({1, 2}, {1, 2.0001f}));
}

TEST(Geometry, RandomFloatCoversItsRange) {
    struct Fixed : RandomGenerator {
        int value = 0;
        int Next() override { return value; }
    } fixed;
    // The fixed generator is installed only for this scope, so other tests see the process-wide
    // one.
    ScopedHook installed(GetRandomGeneratorHook(), fixed);
    EXPECT_FLOAT_EQ(RandomFloat(5, 5), 5.0f);
    fixed.value = 0;
    EXPECT_FLOAT_EQ(RandomFloat(2, 4), 2.0f);
    // Generator output 0 maps to the low bound and 32767 maps to the high bound.
    fixed.value = 32767;
    EXPECT_FLOAT_EQ(RandomFloat(2, 4), 4.0f);
}

TEST(Random, SeedOneGivesTheClassicSequence) {
    RandomGenerator generator(1);
    EXPECT_EQ(generator.Next(), 41);
    EXPECT_EQ(generator.Next(), 18467);
    EXPECT_EQ(generator.Next(), 6334);
}

TEST(Random, ReseedingReplaysAndValuesStayInRange) {
    RandomGenerator generator(12345);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        first.push_back(generator.Next());
        ASSERT_GE(first.back(), 0);
        ASSERT_LE(first.back(), RandomGenerator::kMax);
    }
    generator.Seed(12345);
    for (int value : first) {
        ASSERT_EQ(generator.Next(), value);
    }
}

TEST(Random, ProcessWideGeneratorIsSeedable) {
    SeedRandom(1);
    EXPECT_EQ(Random(), 41);
    EXPECT_EQ(Random(), 18467);
}

}  // namespace
}  // namespace kol
