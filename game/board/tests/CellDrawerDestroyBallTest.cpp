/*
 * Tests the drawer that plays a ball's destroy animation. A static choice picks the animation from
 * the symbol, the match size and whether the machine is slow. Added to field layer 7, the drawer
 * frees the ball's cell after the board's remove time and keeps drawing the ball until its
 * animation ends. The fixture's bed sets that remove time to 0.375 s, so the expected frame counts
 * come from the longer of the animation and that 3-frame hold.
 */
#include "game/board/cells/CellDrawerDestroyBall.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/testing/ProfiledFrames.h"
#include "game/board/tests/BallTestBed.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

// Each joker maps to its own animation whatever the size or speed. Stone is treated like other
// symbols. Sizes up to 3 share the plain animation, sizes from 6 upward are capped at the size-6
// one, and a slow flag turns every ordinary symbol back to the plain one.
TEST(CellDrawerDestroyBallChoiceTest, JokersHaveTheirOwnAnimationOthersOneByMatchSizeUnlessTheMachineIsSlow) {
    const struct {
        SymbolCode symbol;
        int matchSize;
        bool slow;
        const char* animation;
    } cases[] = {
        {100, 1, false, "symbol_destroy"},
        {100, 3, false, "symbol_destroy"},
        {100, 4, false, "symbol_destroy_4"},
        {104, 5, false, "symbol_destroy_5"},
        {100, 6, false, "symbol_destroy_6"},
        {100, 9, false, "symbol_destroy_6"},
        {Symbol::Stone, 5, false, "symbol_destroy_5"},
        {100, 5, true, "symbol_destroy"},
        {100, 6, true, "symbol_destroy"},
        {Symbol::JokerM4, 1, false, "joker_destroy_M4"},
        {Symbol::JokerM4, 6, false, "joker_destroy_M4"},
        {Symbol::JokerM5, 5, true, "joker_destroy_M5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellDrawerDestroyBall::ChooseAnimation(c.symbol, c.matchSize, c.slow), c.animation)
            << c.symbol << " " << c.matchSize << " " << c.slow;
    }
}

class CellDrawerDestroyBallTest : public ::testing::Test {
protected:
    // The drawer goes on layer 7, the layer FramesUntilGone watches.
    RefCounterPtr<CellDrawerDestroyBall> Destroy(const RefCounterPtr<CellDrawerBall>& ball, int matchSize) {
        const auto destroy = MakeRef<CellDrawerDestroyBall>(ball, bed.Context(), matchSize);
        bed.Field().Add(destroy, 7);
        return destroy;
    }
    // Frames of 0.125 s until the destroy drawer has gone; 0 when it runs on after 50.
    int FramesUntilGone() {
        // The cap of 50 frames is 6.25 s; returning 0 keeps a drawer that never leaves apart from
        // any real count.
        for (int frame = 1; frame <= 50; ++frame) {
            bed.Field().Update(0.125f);
            if (bed.Field().GetLayer(7).empty()) {
                return frame;
            }
        }
        return 0;
    }
    // The test that calls this expects a drawer built afterwards to pick the plain animation, so
    // the default check must be held on the same profiler the board's renderer uses.
    void MakeMachineSlow() const {
        kol::PerformanceProfiler& profiler = bed.Board().GetBed().GetContext().GetRenderer()->GetProfiler();
        kol::testing::HoldDefaultPerformanceCheck(profiler);
        ASSERT_TRUE(profiler.HasCheck(""));
    }

    // 0.375 s is exactly 3 frames of 0.125 s.
    testing::BallTestBed bed{"<BallRemoveTime>0.375</BallRemoveTime>"};
};

TEST_F(CellDrawerDestroyBallTest, TheAnimationPlayedFollowsTheMatchSize) {
    // The test animations last 2, 4, 5, 6, 7 and 8 frames of 0.125 s.
    const struct {
        SymbolCode symbol;
        int matchSize;
        int frames;
    } cases[] = {
        {100, 3, 3}, {100, 4, 4}, {100, 5, 5}, {100, 7, 6}, {Symbol::JokerM4, 5, 7},
    };
    // Sizes 4, 5 and 7 map to the 4-, 5- and 6-frame animations, and the joker's own lasts 7
    // frames. Each of these outlasts the 3-frame hold.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.matchSize);
        const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({2, 2}, c.symbol);
        Destroy(ball, c.matchSize);
        // The 2 frames of the plain animation are outlasted by the 0.375 s of the hold.
        EXPECT_EQ(FramesUntilGone(), c.frames);
        EXPECT_TRUE(ball->IsRemoved());
        // The ball leaves the symbol layer only on the update after it was marked removed.
        bed.Field().Update(0.125f);
        EXPECT_TRUE(bed.Field().GetLayer(CellDrawerSymbol::kFieldLayer).empty());
    }
}

TEST_F(CellDrawerDestroyBallTest, OnASlowMachineEveryOrdinarySymbolPlaysThePlainAnimation) {
    MakeMachineSlow();
    const RefCounterPtr<CellDrawerDestroyBall> destroy = Destroy(bed.AddBall({2, 2}), 6);
    // 0.25 s is the plain animation's 2 frames, although size 6 would otherwise pick the 6-frame
    // one.
    EXPECT_FLOAT_EQ(destroy->GetAnimation()->GetDuration(), 0.25f);
}

TEST_F(CellDrawerDestroyBallTest, TheCellIsFreedAfterTheRemoveTimeWhileTheBallIsDrawnUntilTheAnimationEnds) {
    const RefCounterPtr<CellDrawerBall> other = bed.AddBall({3, 2});
    const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({2, 2});
    ASSERT_TRUE(bed.Parts().logic->RemoveSymbolAt({2, 2}));
    Destroy(ball, 5);
    // The destroyed ball goes under the other balls.
    EXPECT_EQ(bed.Field().GetLayer(CellDrawerSymbol::kFieldLayer), (FieldDrawer::Layer{ball, other}));
    // The held cell keeps settling over the next two frames from refilling it, so it stays empty
    // while the ball still sits there.
    EXPECT_EQ(bed.CellAt({2, 2}).busy, 1);

    for (int frame = 0; frame < 2; ++frame) {
        bed.Field().Update(0.125f);
        bed.Parts().logic->Settle();
    }
    EXPECT_EQ(bed.CellAt({2, 2}).symbol, Symbol::Empty);
    EXPECT_EQ(ball->GetCellPosition(), (CellPosition{2, 2}));
    // The animation fades the ball's own image through its own alpha.
    EXPECT_FLOAT_EQ(ball->GetSymbolImage()->GetAlpha(1), 0.6f);

    // The third frame reaches the 0.375 s remove time: the hold ends and the ball is detached,
    // though still drawn.
    bed.Field().Update(0.125f);
    EXPECT_EQ(bed.CellAt({2, 2}).busy, 0);
    EXPECT_TRUE(ball->IsDetached());
    EXPECT_EQ(ball->GetCellPosition(), kNoCellPosition);
    EXPECT_FALSE(ball->IsRemoved());
    bed.Parts().logic->Settle();
    EXPECT_NE(bed.CellAt({2, 2}).symbol, Symbol::Empty);

    // Frames 4 and 5 finish the 5-frame size-5 animation.
    bed.Field().Update(0.125f);
    bed.Field().Update(0.125f);
    EXPECT_TRUE(ball->IsRemoved());
    EXPECT_TRUE(bed.Field().GetLayer(7).empty());
    EXPECT_EQ(bed.Parts().logic->GetHeldCellCount(), 0);
}

TEST_F(CellDrawerDestroyBallTest, AnAnimationTheLibraryLacksEndsTheRemovalWhenItsTimeIsUp) {
    const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({2, 2});
    // With no animation to draw, the ball counts as removed after one frame, but the cell stays
    // held until the 0.25 s given here has passed.
    bed.Field().Add(MakeRef<CellDrawerRemoveBall>(ball, bed.Context(), "no_such_animation", 0.25f), 7);
    bed.Field().Update(0.125f);
    EXPECT_TRUE(ball->IsRemoved());
    EXPECT_EQ(bed.CellAt({2, 2}).busy, 1);
    EXPECT_EQ(FramesUntilGone(), 1);
    EXPECT_EQ(bed.CellAt({2, 2}).busy, 0);
}

}  // namespace
}  // namespace Ombrion
