/*
 * Tests the drawers that play on top of a ball: a named animation on a ball's cell, the cell
 * lookup in the ball layer, the cells a ball's fall holds, and a trail with no emitter. Each test
 * adds balls to a BallTestBed through AddBall and drives the bed's field with Update, so the field
 * adds and drops drawers as their Update results say. The bed's screen settings give a ball move
 * time of 0.5 s.
 */
#include "game/board/cells/CellDrawerBallAnimation.h"

#include <gtest/gtest.h>

#include "game/board/cells/CellDrawerBallTrail.h"
#include "game/board/cells/CellDrawerMoveBall.h"
#include "game/board/field/FindCellDrawerAt.h"
#include "game/board/tests/BallTestBed.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

class CellDrawerBallAnimationTest : public ::testing::Test {
protected:
    testing::BallTestBed bed{"<BallMoveTime>0.5</BallMoveTime>"};
};

TEST_F(CellDrawerBallAnimationTest, AHoldingAnimationKeepsTheSymbolsCellUntilItHasPlayed) {
    const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({3, 3});
    // The last argument true makes the animation hold the ball's cell: busy is expected to be 1
    // while it plays and 0 once it has ended.
    const auto animation = MakeRef<CellDrawerBallAnimation>(*ball, bed.Context(), "symbol_destroy_4", true);
    bed.Field().Add(animation, 0);
    EXPECT_EQ(animation->GetCellPosition(), (CellPosition{3, 3}));
    EXPECT_EQ(bed.CellAt({3, 3}).busy, 1);
    // Four frames of 0.125 s.
    for (int frame = 0; frame < 3; ++frame) {
        // Three updates of 0.125 s leave one frame of the four-frame animation to play, so it
        // stays in layer 0 after each of them.
        bed.Field().Update(0.125f);
        EXPECT_EQ(bed.Field().GetLayer(0).size(), 1u);
    }
    // With one frame left, the symbol image's alpha at index 1 is expected to have fallen to 0.25.
    EXPECT_FLOAT_EQ(ball->GetSymbolImage()->GetAlpha(1), 0.25f);
    // The fourth frame ends the animation: the field drops it from layer 0 and the cell's hold is
    // released.
    bed.Field().Update(0.125f);
    EXPECT_TRUE(bed.Field().GetLayer(0).empty());
    EXPECT_EQ(bed.CellAt({3, 3}).busy, 0);
    // The ball itself stays.
    EXPECT_EQ(bed.Field().GetLayer(CellDrawerSymbol::kFieldLayer).size(), 1u);
}

TEST_F(CellDrawerBallAnimationTest, WithoutAnImageOrAnAnimationOfTheNameNothingPlays) {
    // A ball of Symbol::Empty has no symbol image, so an animation on it has nothing to play on.
    const RefCounterPtr<CellDrawerBall> empty = bed.AddBall({3, 3}, Symbol::Empty);
    const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({4, 3});
    const auto withoutImage = MakeRef<CellDrawerBallAnimation>(*empty, bed.Context(), "symbol_destroy", true);
    const auto withoutAnimation =
        MakeRef<CellDrawerBallAnimation>(*ball, bed.Context(), "no_such_name", false);
    // An imageless ball and an unknown name both leave the animation null, and Update then returns
    // false at once, so a field would drop either drawer in its first update.
    EXPECT_FALSE(withoutImage->GetAnimation());
    EXPECT_FALSE(withoutAnimation->GetAnimation());
    EXPECT_FALSE(withoutImage->Update(0.1f));
    EXPECT_FALSE(withoutAnimation->Update(0.1f));
    // The failed animation leaves the other ball's image at full alpha.
    EXPECT_FLOAT_EQ(ball->GetSymbolImage()->GetAlpha(1), 1.0f);
}

TEST_F(CellDrawerBallAnimationTest, ASymbolIsFoundInTheBallLayerByItsCell) {
    const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({2, 5});
    RefCounterPtr<CellDrawerSymbol> found;
    // The lookup succeeds and fills the pointer only for a cell that a symbol drawer in the ball
    // layer stands on; (5, 2) has none.
    ASSERT_TRUE(FindCellDrawerAt(bed.Field(), {2, 5}, found));
    EXPECT_EQ(found, RefCounterPtr<CellDrawerSymbol>(ball));
    EXPECT_FALSE(FindCellDrawerAt(bed.Field(), {5, 2}, found));
}

TEST_F(CellDrawerBallAnimationTest, TheBoardSettlesTheCellsOfAFallThatTheClosingScreenCutShort) {
    const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({3, 2});
    MatchLogic& logic = *bed.Parts().logic;
    // Removing the symbol at (3, 3) opens the cell below the ball at (3, 2), which the move drawer
    // then fills.
    ASSERT_TRUE(logic.RemoveSymbolAt({3, 3}));
    bed.Field().Add(MakeRef<CellDrawerMoveBall>(ball, bed.Context(), CellPosition{3, 3}),
                    CellDrawerSymbol::kFieldLayer);
    bed.Field().Update(0.125f);
    // While the move is running, Settle leaves the target cell empty.
    logic.Settle();
    EXPECT_EQ(bed.CellAt({3, 3}).symbol, Symbol::Empty);

    // Once the board's drawer is gone, no cell stays held, so the next Settle fills (3, 3).
    bed.Parts().drawer = nullptr;
    EXPECT_EQ(logic.GetHeldCellCount(), 0);
    logic.Settle();
    EXPECT_NE(bed.CellAt({3, 3}).symbol, Symbol::Empty);
}

TEST_F(CellDrawerBallAnimationTest, WithoutTheScreensTrailEmitterATrailEndsAtOnce) {
    const auto trail = MakeRef<CellDrawerBallTrail>(bed.AddBall({2, 2}), bed.Context());
    // The bed's screen names no trail emitter, so GetEmitter is null and the first Update returns
    // false; Draw must still run without an emitter.
    EXPECT_FALSE(trail->GetEmitter());
    EXPECT_FALSE(trail->Update(0.1f));
    trail->Draw();
}

}  // namespace
}  // namespace Ombrion
