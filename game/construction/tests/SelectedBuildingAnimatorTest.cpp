/*
 * Tests SelectedBuildingAnimator through ConstructionScreen's highlight calls, stepping the screen
 * with ConstructionScreenTestBed::Advance in quarter-second steps. The tests check four things:
 * the alpha curve of fade-in, pulse and fade-out, the restart of the effect one interval after it
 * ends, removal of image and effect after a fade-out or an end, and where the image and effect are
 * placed.
 */
#include "game/construction/SelectedBuildingAnimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/TObjectList.h"
#include "game/construction/ConstructionScreen.h"
#include "game/construction/tests/ConstructionScreenTestBed.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;
using testing::ConstructionScreenTestBed;

// Every sample time in these tests is a multiple of this step.
constexpr float kStep = 0.25f;

// The highlight of building 0 on the map with the default tuning: 1 s each
// of fade-in, pulse and fade-out around 0.35, and 1 s between the end of the
// mouse-over effect (kHoverSeconds long) and its restart.
class SelectedBuildingAnimatorTest : public ::testing::Test {
protected:
    // Each test begins with building 0 highlighted.
    SelectedBuildingAnimatorTest() : screen(map.MakeScreen()) { screen->StartHighlight(0); }

    // Null once the highlight is removed, so call it only while HasHighlight(0) holds.
    SelectedBuildingAnimator* Highlight() const { return screen->FindHighlight(0); }

    bool InObjectList(const kol::TObjectBase& object) const {
        const kol::TObjectVector& objects = screen->GetObjects().GetObjects();
        return std::any_of(objects.begin(), objects.end(), [&](const auto& o) { return o.Get() == &object; });
    }

    // The time of the first step after which the effect is off, from now.
    float StepUntilTheEffectEnds(float now) const {
        // The 10 s bound stops the loop if the effect never ends.
        while (Highlight()->GetEffect().IsEnabled() && now < 10.0f) {
            ConstructionScreenTestBed::Advance(*screen, kStep);
            now += kStep;
        }
        return now;
    }

    ConstructionScreenTestBed map{kol::testing::TestRenderer::Recording};
    RefCounterPtr<ConstructionScreen> screen;
};

TEST_F(SelectedBuildingAnimatorTest, TheGlowFadesInPulsesFadesOutAndStaysDark) {
    struct Sample {
        float time;
        float alpha;
    };
    // Pulse: 0.35 + 0.15 (sin(d/2)/2 + sin d + sin 3d/2) for d = t - 1.
    const std::vector<Sample> samples = {
        {0.25f, 0.0875f}, {0.5f, 0.175f}, {1.0f, 0.35f},    {1.5f, 0.515281f}, {2.0f, 0.522762f},
        {2.25f, 0.2625f}, {2.5f, 0.175f}, {2.75f, 0.0875f}, {3.0f, 0.0f},      {3.25f, 0.0f},
    };
    ASSERT_NE(Highlight(), nullptr);
    EXPECT_EQ(Highlight()->GetAlpha(), 0.0f);
    EXPECT_TRUE(Highlight()->GetEffect().IsEnabled());
    float now = 0.0f;
    for (const Sample& sample : samples) {
        while (now < sample.time) {
            ConstructionScreenTestBed::Advance(*screen, kStep);
            now += kStep;
        }
        EXPECT_NEAR(Highlight()->GetAlpha(), sample.alpha, 1e-5) << "at " << sample.time << " s";
    }
    EXPECT_TRUE(Highlight()->GetEffect().IsEnabled()) << "the effect still plays";
}

TEST_F(SelectedBuildingAnimatorTest, TheCycleRestartsOneIntervalAfterTheEffectEnded) {
    const float ended = StepUntilTheEffectEnds(0.0f);
    EXPECT_GE(ended, ConstructionScreenTestBed::kHoverSeconds);
    // The end is detected at a step boundary, so it may lag kHoverSeconds by up to two steps.
    EXPECT_LE(ended, ConstructionScreenTestBed::kHoverSeconds + 2 * kStep);
    // The interval counts from the step that found the effect over: 0.75 s
    // are left after it, and the third step leaves exactly 0, still dark.
    for (int step = 0; step < 3; ++step) {
        ConstructionScreenTestBed::Advance(*screen, kStep);
        EXPECT_FALSE(Highlight()->GetEffect().IsEnabled()) << step;
    }
    // The fourth step after the end uses up the 1 s interval and restarts the effect.
    ConstructionScreenTestBed::Advance(*screen, kStep);
    EXPECT_TRUE(Highlight()->GetEffect().IsEnabled()) << "restarted one interval after the end";
    EXPECT_TRUE(Highlight()->GetEffect().GetEmitter().IsPlaying());
    ConstructionScreenTestBed::Advance(*screen, kStep);
    // One step into the new cycle, the alpha is 0.35 x 0.25, the same as at 0.25 s.
    EXPECT_NEAR(Highlight()->GetAlpha(), 0.0875f, 1e-5) << "the glow fades in anew";
}

TEST_F(SelectedBuildingAnimatorTest, AFadeOutWhileBrightWaitsForTheIntervalThenRemovesIt) {
    const kol::TImage& image = Highlight()->GetImage();
    const kol::TParticleEmitter& effect = Highlight()->GetEffect();
    EXPECT_TRUE(InObjectList(image));
    EXPECT_TRUE(InObjectList(effect));
    // Six steps reach 1.5 s, inside the pulse.
    for (int step = 0; step < 6; ++step) {
        ConstructionScreenTestBed::Advance(*screen, kStep);
    }
    ASSERT_NEAR(Highlight()->GetAlpha(), 0.515281f, 1e-5);
    screen->FadeOutHighlight(0);
    ConstructionScreenTestBed::Advance(*screen, kStep);
    ASSERT_NE(Highlight(), nullptr);
    // The pulse continues to 1.75 s, where d is 0.75 and the alpha is 0.538, so a fade-out request
    // does not cut the glow short.
    EXPECT_NEAR(Highlight()->GetAlpha(), 0.538072f, 1e-5) << "the glow runs on";
    // Seven steps have passed, so the count starts at 1.75 s.
    StepUntilTheEffectEnds(1.75f);
    for (int step = 0; step < 3; ++step) {
        ConstructionScreenTestBed::Advance(*screen, kStep);
        ASSERT_TRUE(screen->HasHighlight(0)) << step;
    }
    ConstructionScreenTestBed::Advance(*screen, kStep);
    // Removal takes both the image and the effect out of the screen's object list.
    EXPECT_FALSE(screen->HasHighlight(0)) << "removed as the interval ends";
    EXPECT_FALSE(InObjectList(image));
    EXPECT_FALSE(InObjectList(effect));
}

TEST_F(SelectedBuildingAnimatorTest, EndingRemovesItAtTheNextUpdate) {
    // Building 0 is started a second time on top of the fixture's highlight before being ended.
    screen->StartHighlight(0);
    screen->StartHighlight(1);
    screen->EndHighlight(0);
    // Ending disables the effect at once; removal waits for the next update, and building 1 stays
    // highlighted.
    EXPECT_FALSE(Highlight()->GetEffect().IsEnabled());
    ConstructionScreenTestBed::Advance(*screen, kStep);
    EXPECT_FALSE(screen->HasHighlight(0));
    EXPECT_TRUE(screen->HasHighlight(1));
}

TEST_F(SelectedBuildingAnimatorTest, GlowsWithTheBuildingsImageAtItsPlace) {
    const kol::TImage& image = Highlight()->GetImage();
    EXPECT_EQ(image.GetImageSprite().GetPlacement().positions[0],
              testing::BuildingViewTestBed::MapPosition(0));
    const kol::FloatPoint effectAt = Highlight()->GetEffect().GetEmitter().GetPlacement().positions[0];
    // The centre of the 40 x 40 image.
    EXPECT_EQ(effectAt, (kol::FloatPoint{120, 170}));
}

}  // namespace
}  // namespace Ombrion
