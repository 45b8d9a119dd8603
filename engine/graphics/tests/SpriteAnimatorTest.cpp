/*
 * Tests the frame, rotation and transparency animators. Each is driven by Start, then Update with
 * elapsed seconds, then IsFinished and Reset, working on one sprite. Rotation and alpha touch
 * component 0 only. FixedRandom replaces the random generator through a scoped hook, so the pause
 * between repeats is fixed.
 */
#include "engine/graphics/SpriteAnimator.h"

#include <gtest/gtest.h>

#include "engine/core/base/Random.h"
#include "engine/graphics/tests/GraphicsTestSupport.h"

namespace kol {
namespace {

// Answers one value every time.
struct FixedRandom : RandomGenerator {
    int value = 0;
    int Next() override { return value; }
};

class SpriteAnimatorTest : public GraphicsTest {
protected:
    RefCounterPtr<Sprite> strip = MakeSprite(40, 10, 4);
};

TEST_F(SpriteAnimatorTest, FrameAnimatorWithoutSpeedIsFinishedAndLeavesTheSprite) {
    // A speed of 0 finishes at Start, and Update leaves whatever frame position the sprite already
    // had.
    impl::SpriteFrameAnimator animator(0, 0, true, 0, 0);
    strip->SetFramePosition(2);
    animator.Start(*strip);
    EXPECT_TRUE(animator.IsFinished());
    animator.Update(*strip, 5);
    EXPECT_EQ(strip->GetFramePosition(), 2.0f);
}

TEST_F(SpriteAnimatorTest, FrameAnimatorWithoutRepeatRestsOnTheLastFrame) {
    // At 4 frames per second, 0.5 s moves from 0 to 2 and another 0.5 s reaches the last frame 3.
    // That ends a non-repeating run, and further time keeps it at 3.
    impl::SpriteFrameAnimator animator(4, 0, false, 0, 0);
    animator.Start(*strip);
    animator.Update(*strip, 0.5f);
    EXPECT_EQ(strip->GetFrameIndex(), 2);
    EXPECT_FALSE(animator.IsFinished());
    animator.Update(*strip, 0.5f);
    EXPECT_EQ(strip->GetFrameIndex(), 3);
    EXPECT_TRUE(animator.IsFinished());
    animator.Update(*strip, 0.6f);
    EXPECT_EQ(strip->GetFrameIndex(), 3);

    animator.Reset(*strip);
    EXPECT_EQ(strip->GetFramePosition(), 0.0f);
    EXPECT_FALSE(animator.IsFinished());
}

TEST_F(SpriteAnimatorTest, RepeatingFrameAnimatorPausesARandomTimeBetweenRuns) {
    FixedRandom random;
    random.value = 16384;  // a pause of 1 + 16384 / 32767 s, just over 1.5 s
    const ScopedHook installed(GetRandomGeneratorHook(), random);
    strip->SetFramePosition(1);
    // The last two arguments bound the random pause, here 1 to 2 seconds.
    impl::SpriteFrameAnimator animator(4, 0, true, 1, 2);
    animator.Start(*strip);
    animator.Update(*strip, 1.0f);  // passes the end of the strip: back at frame 1, waiting
    EXPECT_EQ(strip->GetFrameIndex(), 1);
    EXPECT_FALSE(animator.IsFinished());
    animator.Update(*strip, 1.0f);
    EXPECT_EQ(strip->GetFrameIndex(), 1);
    // After 1.4 s of waiting, still under the 1.5 s pause, the frame has not moved.
    animator.Update(*strip, 0.4f);
    EXPECT_EQ(strip->GetFrameIndex(), 1);
    animator.Update(*strip, 0.25f);  // the pause is over: this step runs on
    EXPECT_EQ(strip->GetFrameIndex(), 2);
}

TEST_F(SpriteAnimatorTest, RotationAnimatorTurnsComponentZeroWithinAFullTurn) {
    // 350 + 90 = 440 wraps to 80 and one update finishes it; Reset restores the angle held at
    // Start.
    impl::SpriteRotationAnimator animator(90);
    strip->SetRotation(350, 0);
    animator.Start(*strip);
    animator.Update(*strip, 1.0f);
    EXPECT_FLOAT_EQ(strip->GetRotation(0), 80.0f);
    EXPECT_TRUE(animator.IsFinished());
    animator.Reset(*strip);
    EXPECT_FLOAT_EQ(strip->GetRotation(0), 350.0f);

    strip->SetRotation(-370, 0);
    animator.Start(*strip);
    EXPECT_FLOAT_EQ(strip->GetRotation(0), -10.0f);  // the sign of the angle is kept
}

TEST_F(SpriteAnimatorTest, TransparencyAnimatorFadesComponentZeroWithinItsRange) {
    // 0.8 - 0.5 = 0.3, then 0.3 - 0.5 stops at 0, which finishes the fade; Reset returns to 0.8.
    impl::SpriteTransparencyAnimator animator(-0.5f);
    strip->SetAlpha(0.8f, 0);
    animator.Start(*strip);
    animator.Update(*strip, 1.0f);
    EXPECT_FLOAT_EQ(strip->GetAlpha(0), 0.3f);
    animator.Update(*strip, 1.0f);
    EXPECT_EQ(strip->GetAlpha(0), 0.0f);
    EXPECT_TRUE(animator.IsFinished());
    animator.Reset(*strip);
    EXPECT_FLOAT_EQ(strip->GetAlpha(0), 0.8f);
}

}  // namespace
}  // namespace kol
