/*
 * Tests PanelMoveAnimation, which reads a panel's "Move" settings and slides the panel between
 * fully out (position -1) and in place (position 0). Its position times the Move size is written
 * into the second placement offset of the panel's graphic, so -1 with size (300, -40) gives (-300,
 * 40). SetDirection chooses In, Out or Still, and Advance moves the position by the seconds given
 * times the start speed. UpdateAll advances each animation in a list by the renderer's frame time.
 * Moving in eases down past -0.15, moving out does not, and either end sets the direction back to
 * Still.
 */
#include "game/ui/PanelMoveAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/render/Renderer.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "game/ui/tests/UiTestObjects.h"

namespace Ombrion {
namespace {

using Direction = PanelMoveAnimation::Direction;

// A panel of the layout "Panels/Slide" placed at (10, 20) by its layout.
class PanelMoveAnimationTest : public ::testing::Test {
protected:
    // A new clock does not advance at its first present.
    PanelMoveAnimationTest() { bed.GetContext().GetRenderer()->AdvanceClocks(0.0f); }

    // Each call rewrites the project settings, so the panel is built from this call's Move keys,
    // with the layout's base position (10, 20) in its first placement offset.
    kol::RefCounterPtr<testing::GraphicObject> MakePanel(const std::string& moveKeys) const {
        bed.WriteProjectSettings("<Panels><Slide><Position>10,20</Position>" + moveKeys +
                                 "</Slide></Panels>");
        return kol::MakeRef<testing::GraphicObject>(bed.GetScreen(), kol::GetSettings("project/Panels/Slide"),
                                                    nullptr);
    }
    // Runs frames of the step through UpdateAll until the time, counted in whole steps.
    void RunUntil(float& elapsed, float until, float step,
                  const std::vector<kol::RefCounterPtr<PanelMoveAnimation>>& animations) const {
        kol::Renderer& renderer = *bed.GetContext().GetRenderer();
        // The half-step margin keeps float rounding from adding or dropping a frame: for example,
        // steps of 0.001 up to 0.25 run exactly 250 frames.
        while (elapsed + step / 2.0f < until) {
            renderer.AdvanceClocks(step);
            // The clock's delta must equal the step so that the positions expected below can be
            // counted in whole steps.
            ASSERT_EQ(renderer.GetDefaultClock()->delta, step);
            PanelMoveAnimation::UpdateAll(animations);
            elapsed += step;
        }
    }

    kol::testing::TObjectTestBed bed;
};

TEST_F(PanelMoveAnimationTest, StartsStillAndMovedOutBySecondOffset) {
    const auto panel = MakePanel("<Move><StartSpeed>2.5</StartSpeed><Size>300,-40</Size></Move>");
    const auto animation = kol::MakeRef<PanelMoveAnimation>(panel);
    EXPECT_EQ(animation->GetStartSpeed(), 2.5f);
    // A new animation is fully out and Still, so its offset below is -1 times the size (300, -40).
    EXPECT_EQ(animation->GetPosition(), -1.0f);
    EXPECT_EQ(animation->GetDirection(), Direction::Still);
    const kol::ObjectPlacement& placement = panel->graphic->GetPlacement();
    EXPECT_EQ(placement.positions[0], (kol::FloatPoint{10.0f, 20.0f}));
    EXPECT_EQ(placement.positions[1], (kol::FloatPoint{-300.0f, 40.0f}));

    // Two advances give the clock a nonzero delta, so the unchanged position shows that a Still
    // animation ignores the frame time.
    bed.GetContext().GetRenderer()->AdvanceClocks(0.1f);
    bed.GetContext().GetRenderer()->AdvanceClocks(0.1f);
    PanelMoveAnimation::UpdateAll({animation});
    EXPECT_EQ(animation->GetPosition(), -1.0f);
}

TEST_F(PanelMoveAnimationTest, ReadsTheMoveChildOfTheGivenSettingsOrThePanels) {
    struct Case {
        const char* keys;
        bool ownSettings;
        float startSpeed;
        kol::FloatPoint size;
    };
    // A Size that is not exactly two numbers, as in "12", "1,2,3" or "1,x", falls back to (0, 0),
    // and a missing StartSpeed gives 1. In the last case the settings passed in are read, so the
    // panel's own Move with speed 9 is ignored.
    const Case cases[] = {
        {"<Move/>", true, 1.0f, {0.0f, 0.0f}},
        {"<Move><StartSpeed>3</StartSpeed><Size>12,7.5</Size></Move>", true, 3.0f, {12.0f, 7.5f}},
        {"<Move><Size>12</Size></Move>", true, 1.0f, {0.0f, 0.0f}},
        {"<Move><Size>1,2,3</Size></Move>", true, 1.0f, {0.0f, 0.0f}},
        {"<Move><Size>1,x</Size></Move>", true, 1.0f, {0.0f, 0.0f}},
        {"<Move><StartSpeed>9</StartSpeed></Move><Other><Move><StartSpeed>4</StartSpeed>"
         "<Size>5,6</Size></Move></Other>",
         false,
         4.0f,
         {5.0f, 6.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const auto panel = MakePanel(c.keys);
        const auto animation = c.ownSettings ? kol::MakeRef<PanelMoveAnimation>(panel)
                                             : kol::MakeRef<PanelMoveAnimation>(
                                                   panel, kol::GetSettings("project/Panels/Slide/Other"));
        EXPECT_EQ(animation->GetStartSpeed(), c.startSpeed);
        EXPECT_EQ(animation->GetSize(), c.size);
    }
}

TEST_F(PanelMoveAnimationTest, RefusesAPanelWithoutMoveSettingsOrGraphic) {
    const auto panel = MakePanel("");
    // A panel with no Move child fails, and the message names the missing key.
    EXPECT_NE(kol::testing::ThrownMessage([&] { PanelMoveAnimation animation(panel); }).find("Move"),
              std::string::npos);
    // The test object is built with no graphic, which the animation refuses and names by its
    // settings path.
    const auto bare = kol::MakeRef<kol::testing::TestTObject>(
        bed.GetScreen(), kol::GetSettings("project/Panels/Slide"), nullptr, nullptr);
    EXPECT_EQ(kol::testing::ThrownMessage([&] { PanelMoveAnimation animation(bare); }),
              "A moving panel needs a graphic: project/Panels/Slide.");
}

// Start speed 1: the first 0.85 of the way at full speed in 0.85 s, then
// easing down to a hundredth of the speed, arriving after about 1.55 s.
TEST_F(PanelMoveAnimationTest, MovesInOverItsProfileWithTheEasedEnd) {
    struct Point {
        float time;
        float position;
        Direction direction;
    };
    // At speed 1 the position rises linearly to -0.15 by 0.85 s and then eases. It stops exactly
    // at 0 and turns Still between 1.53 and 1.57 s.
    const Point profile[] = {
        {0.25f, -0.75f, Direction::In},   {0.5f, -0.5f, Direction::In},    {0.85f, -0.15f, Direction::In},
        {1.0f, -0.0548f, Direction::In},  {1.2f, -0.0135f, Direction::In}, {1.5f, -0.0006f, Direction::In},
        {1.53f, -0.0002f, Direction::In}, {1.57f, 0.0f, Direction::Still}, {2.0f, 0.0f, Direction::Still},
    };
    const auto panel = MakePanel("<Move><Size>200,100</Size></Move>");
    const auto animation = kol::MakeRef<PanelMoveAnimation>(panel);
    animation->SetDirection(Direction::In);
    float elapsed = 0.0f;
    for (const Point& point : profile) {
        SCOPED_TRACE(point.time);
        RunUntil(elapsed, point.time, 0.001f, {animation});
        EXPECT_NEAR(animation->GetPosition(), point.position, 0.0015f);
        EXPECT_EQ(animation->GetDirection(), point.direction);
        const kol::FloatPoint offset = panel->graphic->GetPlacement().positions[1];
        // Each frame the offset is the position times the size (200, 100), so the panel follows
        // the eased profile exactly.
        EXPECT_FLOAT_EQ(offset.x, animation->GetPosition() * 200.0f);
        EXPECT_FLOAT_EQ(offset.y, animation->GetPosition() * 100.0f);
    }
}

// Each case starts from rest at one end and moves by one step after another.
TEST_F(PanelMoveAnimationTest, MovesOutWithoutEasingAndScalesWithTheStartSpeed) {
    struct Case {
        const char* name;
        const char* keys;
        Direction direction;
        float start;
        float step;
        int steps;
        float position;
        Direction after;
    };
    // Speed 1 with steps of 0.1 gives 0.1 per step: five steps out reach -0.5, nine reach -0.9,
    // and eleven clamp at -1 and stop. At speed 2 with steps of 0.05, eight steps add 0.8,
    // reaching -0.2. At speed 10, steps of 0.1 would reach 0 in ten, but the easing past -0.15
    // leaves the position near -0.033.
    const Case cases[] = {
        {"out half way", "<Move><Size>10,10</Size></Move>", Direction::Out, 0.0f, 0.1f, 5, -0.5f,
         Direction::Out},
        {"out past the easing point", "<Move/>", Direction::Out, 0.0f, 0.1f, 9, -0.9f, Direction::Out},
        {"out to the end", "<Move/>", Direction::Out, 0.0f, 0.1f, 11, -1.0f, Direction::Still},
        {"in at double speed", "<Move><StartSpeed>2</StartSpeed></Move>", Direction::In, -1.0f, 0.05f, 8,
         -0.2f, Direction::In},
        {"in, eased in the last step", "<Move><StartSpeed>10</StartSpeed></Move>", Direction::In, -1.0f,
         0.01f, 10, -0.033f, Direction::In},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto animation = kol::MakeRef<PanelMoveAnimation>(MakePanel(c.keys));
        // Cases that start at 0 first move in with one huge step, which must land exactly on 0
        // rather than overshoot.
        if (c.start == 0.0f) {
            animation->SetDirection(Direction::In);
            animation->Advance(1000.0f);
            ASSERT_EQ(animation->GetPosition(), 0.0f);
        }
        animation->SetDirection(c.direction);
        for (int i = 0; i < c.steps; ++i) {
            animation->Advance(c.step);
        }
        EXPECT_NEAR(animation->GetPosition(), c.position, 1e-4f);
        EXPECT_EQ(animation->GetDirection(), c.after);
    }
}

TEST_F(PanelMoveAnimationTest, APanelOfNoSizeRunsItsPositionButStaysInPlace) {
    const auto panel = MakePanel("<Move><StartSpeed>4</StartSpeed></Move>");
    const auto animation = kol::MakeRef<PanelMoveAnimation>(panel);
    animation->SetDirection(Direction::In);
    float elapsed = 0.0f;
    RunUntil(elapsed, 0.1f, 0.02f, {animation});
    // Speed 4 over five frames of 0.02 s adds 0.4, from -1 to -0.6.
    EXPECT_NEAR(animation->GetPosition(), -0.6f, 1e-5f);
    // With size (0, 0), the product with the position keeps the offset at zero however far the
    // position runs.
    EXPECT_EQ(panel->graphic->GetPlacement().positions[1], (kol::FloatPoint{0.0f, 0.0f}));
    RunUntil(elapsed, 1.0f, 0.02f, {animation});
    EXPECT_EQ(animation->GetPosition(), 0.0f);
    EXPECT_EQ(animation->GetDirection(), Direction::Still);
}

TEST_F(PanelMoveAnimationTest, UpdateAllMovesOnlyThePanelsThatMove) {
    const auto moving = kol::MakeRef<PanelMoveAnimation>(MakePanel("<Move><Size>10,0</Size></Move>"));
    const auto still = kol::MakeRef<PanelMoveAnimation>(MakePanel("<Move><Size>10,0</Size></Move>"));
    moving->SetDirection(Direction::In);
    float elapsed = 0.0f;
    RunUntil(elapsed, 0.3f, 0.1f, {moving, still});
    // Three frames of 0.1 s move the In animation from -1 to -0.7, while the Still one keeps its
    // starting position and offset.
    EXPECT_NEAR(moving->GetPosition(), -0.7f, 1e-5f);
    EXPECT_EQ(still->GetPosition(), -1.0f);
    EXPECT_EQ(still->GetPanel().GetGraphic()->GetPlacement().positions[1], (kol::FloatPoint{-10.0f, 0.0f}));
}

}  // namespace
}  // namespace Ombrion
