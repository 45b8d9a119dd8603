/*
 * Tests CellDrawerBall: how the selected and hovered marks choose one of the ball's images, when
 * the marks are cleared, how balls are found by cell, removal, and the shaking of stones. Every
 * ball comes from BallTestBed::AddBall. The bed's stone settings set the shake timer and its
 * amplitudes, and the shake test replaces the random generator through a hook so that each draw is
 * known. OtherSymbolDrawer adds a non-ball drawer to the ball layer, and FindBallDrawer has to
 * pass over it.
 */
#include "game/board/cells/CellDrawerBall.h"

#include <gtest/gtest.h>

#include "engine/core/base/Hook.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/tests/BallTestBed.h"
#include "game/board/tests/BoardDrawerTestSupport.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

// A drawer of the ball layer that stands on a cell but is no ball.
class OtherSymbolDrawer : public CellDrawerSymbol {
public:
    // The context is null; this drawer only reports its cell and never draws.
    explicit OtherSymbolDrawer(const CellPosition& cell)
        : CellDrawerSymbol(RefCounterPtr<FieldDrawContext>()), cell_(cell) {}
    CellPosition GetCellPosition() const override { return cell_; }
    // Returning true keeps the drawer in its layer across field updates.
    bool Update(float /*dt*/) override { return true; }
    RefCounterPtr<kol::CapableGraphic> GetSymbolImage() const override { return {}; }

private:
    CellPosition cell_;
};

class CellDrawerBallTest : public ::testing::Test {
protected:
    // Stone shakes wait between 0.5 and 5.5 s, last 1 s, and turn at most 20 and shift at most 5.
    testing::BallTestBed bed{
        "<StoneShake><DelayMin>0.5</DelayMin><DelayMax>5.5</DelayMax></StoneShake>"
        "<StoneShakeDuration>1</StoneShakeDuration><MaxStoneShakeRotation>20"
        "</MaxStoneShakeRotation><MaxStoneShakeShift>5</MaxStoneShakeShift>"};
};

TEST_F(CellDrawerBallTest, TheMarksChooseTheLookFromTheScreensImagesAndOnlyThatImageIsPlaced) {
    // Each case pairs the two marks with the width that the bed gives the image of that look, so
    // an image is recognised by its width.
    const struct {
        bool selected;
        bool hovered;
        int width;
    } cases[] = {
        {false, false, testing::kPlainWidth},
        {false, true, testing::kHoveredWidth},
        {true, false, testing::kSelectedWidth},
        {true, true, testing::kSelectedHoveredWidth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.selected << c.hovered);
        const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({2, 3});
        // The offset (0.25, -0.5) moves the cell centre from (2.5, 3.5) to (2.75, 3.0), the screen
        // point that the chosen image must be placed at.
        ball->SetDrawOffset({0.25f, -0.5f});
        ball->SetSelected(c.selected);
        ball->SetHovered(c.hovered);
        ASSERT_TRUE(ball->Update(0.1f));
        const kol::FloatPoint centre = bed.Context()->CellToScreen({2.75f, 3.0f});
        for (const RefCounterPtr<kol::Sprite>& image : ball->GetImages()) {
            // Only the image of the chosen look is placed at the centre; each of the others must
            // be elsewhere.
            const bool chosen = image->GetWidth() == c.width;
            EXPECT_EQ(image->GetPlacement().positions[0] == centre, chosen) << image->GetWidth();
        }
        // GetLookIndex indexes GetImages and must point at the image of the case's width.
        EXPECT_EQ(ball->GetImages()[static_cast<size_t>(ball->GetLookIndex())]->GetWidth(), c.width);
    }
}

// The selection marks a ball between its update and the drawing.
TEST_F(CellDrawerBallTest, ALookChosenAfterTheUpdateIsDrawnOnTheBallsCell) {
    const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({4, 4});
    bed.Field().Update(0.1f);
    // The mark is set after the update, so only Draw can pick it up.
    ball->SetSelected(true);
    const auto quads = testing::RecordDrawnQuads(bed.Board().GetBed(), [&] { bed.Field().DrawLower(); });
    // One quad is drawn, as wide as the selected look and centred on the cell centre (4.5, 4.5).
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(testing::QuadBounds(quads[0]).right - testing::QuadBounds(quads[0]).left,
              static_cast<float>(testing::kSelectedWidth));
    EXPECT_EQ(testing::QuadCentre(quads[0]), bed.Context()->CellToScreen({4.5f, 4.5f}));
}

TEST_F(CellDrawerBallTest, EachBallHasImagesOfItsOwnAndTheSymbolZeroNone) {
    const RefCounterPtr<CellDrawerBall> first = bed.AddBall({1, 1});
    const RefCounterPtr<CellDrawerBall> second = bed.AddBall({2, 1});
    // Each ball has its own images, and its symbol image is the first of them.
    EXPECT_NE(first->GetSymbolImage(), second->GetSymbolImage());
    EXPECT_EQ(first->GetSymbolImage(), RefCounterPtr<kol::CapableGraphic>(first->GetImages()[0]));

    const RefCounterPtr<CellDrawerBall> none = bed.AddBall({3, 1}, Symbol::Empty);
    // A ball of Symbol::Empty has no symbol image, yet Update keeps it alive and Draw runs without
    // one.
    EXPECT_FALSE(none->GetSymbolImage());
    EXPECT_TRUE(none->Update(0.1f));
    none->Draw();
    // A symbol number that the screen has no ball images for throws, with the message naming
    // GetBallImages.
    EXPECT_EQ(kol::testing::ThrownMessage([&] {
                  bed.AddBall({4, 1}, 250);
              }),
              "Invalid argument. Function MatchResourceScreen::GetBallImages.");
}

TEST_F(CellDrawerBallTest, TheMarksAreClearedWhileTheCellIsBusyOrOutsideTheBoard) {
    const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({2, 2});
    ball->SetSelected(true);
    ball->SetHovered(true);
    ball->Update(0.1f);
    EXPECT_TRUE(ball->IsSelected());
    EXPECT_TRUE(ball->IsHovered());

    // Holding the cell makes it busy; the next update clears both marks. The cell is released
    // afterwards so that the later steps see it free.
    const RefCounterPtr<Cell> held = bed.Parts().logic->HoldCell({2, 2});
    ball->Update(0.1f);
    EXPECT_FALSE(ball->IsSelected());
    EXPECT_FALSE(ball->IsHovered());
    bed.Parts().logic->ReleaseCell(held.Get());

    // Column 40 lies outside the board, and the selection is cleared there too.
    ball->SetCellPosition({40, 2});
    ball->SetSelected(true);
    ball->Update(0.1f);
    EXPECT_FALSE(ball->IsSelected());
}

TEST_F(CellDrawerBallTest, FindBallDrawerFindsTheFirstAttachedBallAtTheCell) {
    // In layer order the ball layer holds a non-ball drawer, a detached ball, then two attached
    // balls, all on (3, 3); the search must return the first attached ball.
    bed.Field().Add(MakeRef<OtherSymbolDrawer>(CellPosition{3, 3}), CellDrawerSymbol::kFieldLayer);
    const RefCounterPtr<CellDrawerBall> detached = bed.AddBall({3, 3});
    detached->SetDetached();
    const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({3, 3});
    bed.AddBall({3, 3});
    // A ball in another layer is not looked at.
    bed.Field().Add(MakeRef<CellDrawerBall>(CellPosition{4, 4}, bed.Context(), 100), 7);

    RefCounterPtr<CellDrawerBall> found;
    ASSERT_TRUE(FindBallDrawer(bed.Field(), {3, 3}, found));
    EXPECT_EQ(found, ball);
    // Detaching sets the cell position to kNoCellPosition while GetBallPosition keeps (3, 3),
    // which is why the search passes the detached ball.
    EXPECT_EQ(detached->GetCellPosition(), kNoCellPosition);
    EXPECT_EQ(detached->GetBallPosition(), (CellPosition{3, 3}));
    // Reset first, so that a miss can be seen to leave the pointer null.
    found = nullptr;
    EXPECT_FALSE(FindBallDrawer(bed.Field(), {4, 4}, found));
    EXPECT_FALSE(found);
}

TEST_F(CellDrawerBallTest, ARemovedBallEndsAtItsNextUpdate) {
    const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({2, 2});
    bed.Field().Update(0.1f);
    // The mark takes effect in the next field update, which drops the ball from its layer.
    ball->SetRemoved();
    bed.Field().Update(0.1f);
    EXPECT_TRUE(bed.Field().GetLayer(CellDrawerSymbol::kFieldLayer).empty());
}

TEST_F(CellDrawerBallTest, AStoneShakesOutForHalfTheDurationAndBackForTheOtherHalf) {
    // The timer's delays: 0.5 s, then 5.5 s. The rates are drawn from 0 to
    // 2m + 1 and lowered by m: rotation 30 - 20 = 10, shifts 8 - 5 = 3 and 2 - 5 = -3.
    testing::ScriptedRandom random({0, 32767, 30, 8, 2});
    const kol::ScopedHook<kol::RandomGenerator> installed(kol::GetRandomGeneratorHook(), random);
    // Only the stone is expected to shake; the plain ball is checked against it.
    const RefCounterPtr<CellDrawerBall> stone = bed.AddBall({2, 2}, Symbol::Stone);
    const RefCounterPtr<CellDrawerBall> plain = bed.AddBall({3, 2});
    const RefCounterPtr<kol::Sprite> image = stone->GetImages()[0];
    const kol::FloatPoint centre = bed.Context()->CellToScreen({2.5f, 2.5f});
    const auto runFrames = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            bed.Field().Update(0.125f);
        }
    };

    // Three frames make 0.375 s, short of the first 0.5 s delay.
    runFrames(3);
    EXPECT_FALSE(stone->IsShaking());
    // The timer of layer 0 fires at 0.5 s; the stone turns in the same frame.
    runFrames(1);
    EXPECT_TRUE(stone->IsShaking());
    EXPECT_FALSE(plain->IsShaking());
    // The stone turns in the frame the timer fires: 10 degrees per second times 0.125 s is 1.25.
    EXPECT_FLOAT_EQ(image->GetRotation(0), 1.25f);
    runFrames(3);
    // Out for 0.5 s: 10 degrees per second, and shifted by the time out so far.
    EXPECT_FLOAT_EQ(image->GetRotation(0), 5.0f);
    EXPECT_FLOAT_EQ(image->GetPlacement().positions[0].x, centre.x + 3.0f * 0.375f);
    EXPECT_FLOAT_EQ(image->GetPlacement().positions[0].y, centre.y - 3.0f * 0.375f);
    // Four more frames make the 0.5 s back, so the shake has run its 1 s and the rotation is 0
    // again.
    runFrames(4);
    EXPECT_FALSE(stone->IsShaking());
    EXPECT_FLOAT_EQ(image->GetRotation(0), 0.0f);
    // The position is expected back at the cell centre one frame after the shake ends.
    runFrames(1);
    EXPECT_EQ(image->GetPlacement().positions[0], centre);
}

}  // namespace
}  // namespace Ombrion
