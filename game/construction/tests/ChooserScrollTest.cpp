/*
 * Drives ChooserScroll through its slide: ScrollBy sets a target, each Advance moves the position
 * toward it by a step that grows with the remaining distance, and the first visible entry only
 * catches up once the slide has ended.
 */
#include "game/construction/ChooserScroll.h"

#include <gtest/gtest.h>

namespace Ombrion {
namespace {

TEST(ChooserScrollTest, SlidesFasterTheFurtherItIsAndSlowsAsItClosesIn) {
    ChooserScroll scroll(10, 5, 2.0f);
    scroll.ScrollBy(-3);

    ASSERT_TRUE(scroll.Advance(0.01f));
    const float firstStep = -scroll.GetPosition();
    // Three entries away with the third constructor argument 2, the first step is (3 × 4 + 1) × 2
    // × 0.01 = 0.26.
    EXPECT_NEAR(firstStep, (3.0f * 4.0f + 1.0f) * 2.0f * 0.01f, 1e-5f);

    ASSERT_TRUE(scroll.Advance(0.01f));
    const float secondStep = -scroll.GetPosition() - firstStep;
    // The remaining 2.74 gives (2.74 × 4 + 1) × 2 × 0.01 ≈ 0.239, smaller than 0.26.
    EXPECT_NEAR(secondStep, ((3.0f - firstStep) * 4.0f + 1.0f) * 2.0f * 0.01f, 1e-5f);
    EXPECT_LT(secondStep, firstStep);
    EXPECT_EQ(scroll.GetFirstVisible(), 0) << "the first visible entry changes when the slide ends";
}

TEST(ChooserScrollTest, FirstVisibleFollowsOnceThePositionReachesTheTarget) {
    ChooserScroll scroll(10, 5, 1.0f);
    scroll.ScrollBy(-2);
    int frames = 0;
    while (scroll.Advance(0.05f)) {
        ASSERT_LT(++frames, 1000) << "the slide never ends";
    }
    EXPECT_FLOAT_EQ(scroll.GetPosition(), -2.0f);
    EXPECT_EQ(scroll.GetFirstVisible(), 2);
    EXPECT_FALSE(scroll.Advance(0.05f)) << "a scroll at rest does not move";
}

TEST(ChooserScrollTest, AStripShorterThanTheViewNeitherScrollsNorLeavesTheEnds) {
    // Three entries under a view of five leave nothing to scroll, so the target stays 0 whatever
    // it is asked to do.
    ChooserScroll scroll(3, 5, 1.0f);
    EXPECT_TRUE(scroll.IsAtTop());
    EXPECT_TRUE(scroll.IsAtBottom());
    scroll.ScrollBy(-1);
    EXPECT_FLOAT_EQ(scroll.GetTarget(), 0.0f);
    scroll.Reveal(2);
    EXPECT_FLOAT_EQ(scroll.GetTarget(), 0.0f);
}

}  // namespace
}  // namespace Ombrion
