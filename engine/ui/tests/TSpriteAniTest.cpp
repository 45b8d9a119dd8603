/*
 * Tests for TSpriteAni loaded from XML on an animation test bed, using an eight-frame strip
 * picture and a fixed random generator. They cover what the object registry builds, frame timing
 * and loop delays drawn from a range, stopping at the last frame, a sound tied to running frames
 * and screen activity, steady alpha and rotation changes, Clone and Reset.
 */
#include "engine/ui/TSpriteAni.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/Hook.h"
#include "engine/core/base/Random.h"
#include "engine/ui/TObjectRegistry.h"
#include "engine/ui/testing/TestArt.h"
#include "engine/ui/tests/AnimationTestBed.h"

namespace kol {
namespace {

// Answers the same number every time, so a random draw from a range comes out deterministic: 0
// picks its low end, and kMax, used by the loop-delay test, its high end.
struct FixedRandom : RandomGenerator {
    int Next() override { return value; }

    int value = 0;
};

class TSpriteAniTest : public ::testing::Test {
protected:
    TSpriteAniTest() {
        // Eight 10 x 10 frames side by side.
        testing::WriteDataPicture(bed.GetData(), "gfx/strip",
                                  testing::MakeFilledPicture(80, 10, {255, 0, 0, 255}));
    }

    // A sprite of the eight frames with the keys.
    RefCounterPtr<TSpriteAni> Make(const std::string& keys) const {
        const RefCounterPtr<TObjectList> list = bed.LoadObjects(
            "<TSpriteAni><Anim><Source>gfx/strip</Source><Frames>8</Frames>" + keys + "</Anim></TSpriteAni>");
        RefCounterPtr<TSpriteAni> sprite;
        EXPECT_TRUE(list->FindObject("Anim", sprite));
        return sprite;
    }

    testing::AnimationTestBed bed;
    FixedRandom random;
    // Installs the fixed generator for the fixture's whole life, so every sprite made in a test
    // draws from it.
    ScopedHook<RandomGenerator> randomInstallation{GetRandomGeneratorHook(), random};
};

TEST_F(TSpriteAniTest, TheRegistryMakesItFromTheImageKeys) {
    // The registry's entry at index 5 is expected to be TSpriteAni, so changing the registry's
    // order breaks this check.
    EXPECT_EQ(TObjectRegistry::GetInstance()->GetEntries()[5].typeName, "TSpriteAni");
    const RefCounterPtr<TSpriteAni> sprite = Make("<StartFrame>3</StartFrame><Position>10,20</Position>");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetImageSprite().GetFrameCount(), 8);
    // StartFrame counts from 1, so 3 becomes frame index 2.
    EXPECT_EQ(sprite->GetImageSprite().GetFrameIndex(), 2);
    EXPECT_EQ(sprite->GetGraphic(), &sprite->GetImageSprite());
    EXPECT_EQ(sprite->GetImageSprite().GetPlacement().anchorProvider, sprite.Get());
    EXPECT_EQ(sprite->GetSound(), nullptr);
    // Without a frame rate nothing moves, and the animation counts as finished.
    sprite->Update(5.0f);
    EXPECT_EQ(sprite->GetImageSprite().GetFrameIndex(), 2);
    EXPECT_TRUE(sprite->GetAnimation().IsFinished());

    const RefCounterPtr<TObject> clone = sprite->Clone();
    auto* copy = dynamic_cast<TSpriteAni*>(clone.Get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(&copy->GetImageSprite(), &sprite->GetImageSprite());
    EXPECT_EQ(copy->GetImageSprite().GetFrameIndex(), 2);
}

// At 10 frames per second the eight frames take 0.8 s, so the first update ends a cycle exactly at
// position 0. The pause then holds the position until it ends. "2,0" behaves like "2", either
// order gives the same range, and an empty delay gives no pause.
TEST_F(TSpriteAniTest, TheLoopDelayIsARangeInEitherOrder) {
    const struct {
        const char* loopDelay;
        float shortest;
        float longest;
    } cases[] = {
        {"2", 2.0f, 2.0f}, {"2,0", 2.0f, 2.0f}, {"3,1", 1.0f, 3.0f}, {"1,3", 1.0f, 3.0f}, {"", 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        for (const int draw : {0, RandomGenerator::kMax}) {
            const float pause = draw == 0 ? c.shortest : c.longest;
            SCOPED_TRACE(std::string(c.loopDelay) + " pausing " + std::to_string(pause));
            random.value = draw;
            const RefCounterPtr<TSpriteAni> sprite =
                Make(std::string("<FrameRate>10</FrameRate><LoopDelay>") + c.loopDelay + "</LoopDelay>");
            const Sprite& frames = sprite->GetImageSprite();
            sprite->Update(0.8f);
            ASSERT_EQ(frames.GetFramePosition(), 0.0f);
            if (pause > 0.0f) {
                sprite->Update(pause - 0.01f);
                EXPECT_EQ(frames.GetFramePosition(), 0.0f);
            }
            // At 10 frames per second 0.02 s is 0.2 frames. The test expects the step that ends a
            // pause to advance by its full 0.02 s as well.
            sprite->Update(0.02f);
            EXPECT_FLOAT_EQ(frames.GetFramePosition(), 0.2f);
        }
    }
}

// The sound starts at construction because the screen is active. At 10 frames per second, 0.4 s
// reaches index 4, and the next 0.4 s would pass the end, so the sprite rests on index 7. There
// the animation finishes and the sound stops.
TEST_F(TSpriteAniTest, WithoutLoopTheFramesRestOnTheLastAndTheSoundStops) {
    bed.GetScreen().SetActive(true);
    const RefCounterPtr<TSpriteAni> sprite =
        Make("<FrameRate>10</FrameRate><Loop>false</Loop><Sound><Event>Ding</Event></Sound>");
    ASSERT_NE(sprite->GetSound(), nullptr);
    EXPECT_TRUE(bed.IsSoundPlaying("Ding"));
    sprite->Update(0.4f);
    EXPECT_EQ(sprite->GetImageSprite().GetFrameIndex(), 4);
    EXPECT_TRUE(bed.IsSoundPlaying("Ding"));
    sprite->Update(0.4f);
    EXPECT_EQ(sprite->GetImageSprite().GetFrameIndex(), 7);
    EXPECT_TRUE(sprite->GetAnimation().IsFinished());
    EXPECT_FALSE(bed.IsSoundPlaying("Ding"));
    sprite->Update(1.0f);
    EXPECT_EQ(sprite->GetImageSprite().GetFrameIndex(), 7);
    EXPECT_FALSE(bed.IsSoundPlaying("Ding"));
}

// Without a frame rate the animation counts as finished, so the sound started at construction is
// stopped by the first update and stays stopped.
TEST_F(TSpriteAniTest, WithoutFramesTheSoundIsStoppedAtTheFirstUpdate) {
    bed.GetScreen().SetActive(true);
    const RefCounterPtr<TSpriteAni> sprite = Make("<Sound>Ding</Sound>");
    EXPECT_TRUE(bed.IsSoundPlaying("Ding"));
    sprite->Update(0.01f);
    EXPECT_FALSE(bed.IsSoundPlaying("Ding"));
    sprite->Update(0.01f);
    EXPECT_FALSE(bed.IsSoundPlaying("Ding"));
}

// The sound starts only through an update while the screen is active. Deactivation stops it at
// once, without waiting for an update, and Reset stops it too.
TEST_F(TSpriteAniTest, TheSoundPlaysWhileTheFramesRunOnTheActiveScreenOnly) {
    const RefCounterPtr<TSpriteAni> sprite =
        Make("<FrameRate>10</FrameRate><Sound><Event>Hum</Event></Sound>");
    EXPECT_FALSE(bed.IsSoundPlaying("Hum"));
    sprite->Update(0.1f);
    EXPECT_FALSE(bed.IsSoundPlaying("Hum"));
    bed.GetScreen().SetActive(true);
    sprite->Update(0.1f);
    EXPECT_TRUE(bed.IsSoundPlaying("Hum"));
    bed.GetScreen().SetActive(false);
    EXPECT_FALSE(bed.IsSoundPlaying("Hum"));
    bed.GetScreen().SetActive(true);
    sprite->Update(0.1f);
    EXPECT_TRUE(bed.IsSoundPlaying("Hum"));
    sprite->Reset();
    EXPECT_FALSE(bed.IsSoundPlaying("Hum"));
}

// RotateAngle 710 wraps to 350, and 350 + 90 = 440 wraps to 80. Alpha falls from 1 by 0.5 per
// second to 0.5, then 0, and it stays clamped at 0 afterwards.
TEST_F(TSpriteAniTest, AlphaAndAngleChangeSteadily) {
    const RefCounterPtr<TSpriteAni> sprite =
        Make("<AlphaSpeed>-0.5</AlphaSpeed><RotateSpeed>90</RotateSpeed><RotateAngle>710</RotateAngle>");
    const Sprite& graphic = sprite->GetImageSprite();
    EXPECT_EQ(graphic.GetRotation(0), 350.0f);
    sprite->Update(1.0f);
    EXPECT_EQ(graphic.GetAlpha(kCombinedComponent), 0.5f);
    EXPECT_EQ(graphic.GetRotation(0), 80.0f);
    sprite->Update(1.0f);
    EXPECT_EQ(graphic.GetAlpha(kCombinedComponent), 0.0f);
    sprite->Update(3.0f);
    EXPECT_EQ(graphic.GetAlpha(kCombinedComponent), 0.0f);
}

TEST_F(TSpriteAniTest, ResetPutsBackTheFrameAngleAndAlphaOfConstruction) {
    // StartFrame 2 is index 1. At 5 frames per second, one second advances to index 6, and the
    // alpha drops from 0.75 by 0.25 to 0.5. The rotation also turns 10 degrees, which Reset undoes
    // along with the rest.
    const RefCounterPtr<TSpriteAni> sprite = Make(
        "<StartFrame>2</StartFrame><FrameRate>5</FrameRate><AlphaSpeed>-0.25</AlphaSpeed><RotateSpeed>10</"
        "RotateSpeed>"
        "<Alpha>0.75</Alpha>");
    sprite->Update(1.0f);
    const Sprite& graphic = sprite->GetImageSprite();
    ASSERT_EQ(graphic.GetFrameIndex(), 6);
    ASSERT_EQ(graphic.GetAlpha(0), 0.5f);
    sprite->Reset();
    EXPECT_EQ(graphic.GetFrameIndex(), 1);
    EXPECT_EQ(graphic.GetAlpha(0), 0.75f);
    EXPECT_EQ(graphic.GetRotation(0), 0.0f);
}

}  // namespace
}  // namespace kol
