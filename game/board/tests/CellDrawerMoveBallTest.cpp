#include "game/board/cells/CellDrawerMoveBall.h"

#include <gtest/gtest.h>

#include "game/board/tests/BallTestBed.h"
#include "game/board/tests/BoardDrawerTestSupport.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

class CellDrawerMoveBallTest : public ::testing::Test {
protected:
    // The match screen's part: a move to the next cell starts, at the start
    // of a frame, once the last one has arrived.
    RefCounterPtr<CellDrawerMoveBall> MoveOn(const CellPosition& target) {
        const auto move = MakeRef<CellDrawerMoveBall>(ball, bed.Context(), target);
        bed.Field().Add(move, CellDrawerSymbol::kFieldLayer);
        return move;
    }
    float DrawnRow() const { return static_cast<float>(ball->GetCellPosition().y) + ball->GetDrawOffset().y; }

    // The board in the window, so that its balls are drawn.
    testing::BallTestBed bed{
        "<BallMoveTime>0.25</BallMoveTime><FieldCenterPosition>500,350</FieldCenterPosition>"};
    RefCounterPtr<CellDrawerBall> ball = bed.AddBall({2, 1});
};

TEST_F(CellDrawerMoveBallTest, TheBallBelongsToTheTargetAtOnceAndTheTargetIsHeldUntilItArrives) {
    const RefCounterPtr<CellDrawerMoveBall> move = MoveOn({2, 2});
    EXPECT_EQ(ball->GetCellPosition(), (CellPosition{2, 2}));
    EXPECT_EQ(ball->GetDrawOffset(), (kol::FloatPoint{0.0f, -1.0f}));
    EXPECT_EQ(bed.CellAt({2, 2}).busy, 1);
    EXPECT_EQ(bed.CellAt({2, 1}).busy, 0);
    bed.Field().Update(0.125f);
    EXPECT_EQ(ball->GetDrawOffset(), (kol::FloatPoint{0.0f, -0.5f}));
    EXPECT_EQ(bed.CellAt({2, 2}).busy, 1);
    bed.Field().Update(0.125f);
    EXPECT_TRUE(move->HasArrived());
    EXPECT_EQ(ball->GetDrawOffset(), (kol::FloatPoint{}));
    EXPECT_EQ(bed.CellAt({2, 2}).busy, 0);
    EXPECT_EQ(bed.Field().GetLayer(CellDrawerSymbol::kFieldLayer).size(), 1u);
}

// The move comes after the ball in the layer, so it writes the offset after
// the ball's update: the frame's picture still shows the ball where the move
// has brought it.
TEST_F(CellDrawerMoveBallTest, TheBallIsDrawnWhereTheMoveHasBroughtItInTheSameFrame) {
    MoveOn({2, 2});
    bed.Field().Update(0.125f);
    const auto quads = testing::RecordDrawnQuads(bed.Board().GetBed(), [&] { bed.Field().DrawLower(); });
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(testing::QuadCentre(quads[0]), bed.Context()->CellToScreen({2.5f, 2.0f}));
}

TEST_F(CellDrawerMoveBallTest, AFallOverThreeCellsPassesTheLeftoverTimeOnAndTakesThreeMoveTimes) {
    // Frames of 0.07 s never end on a multiple of 0.25 s.
    const float dt = 0.07f;
    RefCounterPtr<CellDrawerMoveBall> move;
    int cellsStarted = 0;
    int frame = 0;
    while (frame < 20) {
        if ((!move || move->HasArrived()) && cellsStarted < 3) {
            ++cellsStarted;
            move = MoveOn({2, 1 + cellsStarted});
        }
        bed.Field().Update(dt);
        ++frame;
        const float time = dt * static_cast<float>(frame);
        if (move->HasArrived() && cellsStarted == 3) {
            break;
        }
        if (!move->HasArrived()) {
            // Between arrivals the ball is where an unbroken fall would be.
            EXPECT_NEAR(DrawnRow(), 1.0f + time / 0.25f, 1e-4f) << frame;
        }
    }
    // 0.75 s of falling end in the frame that reaches 0.77 s; without the
    // leftover time each cell would take four frames, twelve in all.
    EXPECT_EQ(frame, 11);
    EXPECT_EQ(ball->GetCellPosition(), (CellPosition{2, 4}));
    EXPECT_EQ(ball->GetDrawOffset(), (kol::FloatPoint{}));
    EXPECT_EQ(bed.Parts().logic->GetHeldCellCount(), 0);
    // The ball keeps what the last arrival left over until its next update.
    EXPECT_NEAR(ball->GetLeftoverTime(), 0.77f - 0.75f, 1e-4f);
    bed.Field().Update(dt);
    EXPECT_EQ(ball->GetLeftoverTime(), 0.0f);
}

}  // namespace
}  // namespace Ombrion
