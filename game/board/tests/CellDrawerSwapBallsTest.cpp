/*
 * Tests the drawer that slides two neighbouring balls towards each other's cells. An accepted swap
 * runs for BallSwapTime and then exchanges the balls' cells. A rejected one goes over in
 * BallWrongSwapTime and back in the same time, so the balls end where they started. In both cases
 * the two cells are held from the start and freed when it ends, with draw offsets back at zero.
 * The fixture places ball a left of ball b in row 3 and steps 0.125 s frames.
 */
#include "game/board/cells/CellDrawerSwapBalls.h"

#include <gtest/gtest.h>

#include "game/board/tests/BallTestBed.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

class CellDrawerSwapBallsTest : public ::testing::Test {
protected:
    // The swap goes into the balls' own layer; rejected chooses the there-and-back run.
    void StartSwap(bool rejected) {
        bed.Field().Add(MakeRef<CellDrawerSwapBalls>(a, bed.Context(), b, rejected),
                        CellDrawerSymbol::kFieldLayer);
    }
    void RunFrames(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            bed.Field().Update(0.125f);
        }
    }
    // The layer holds the two balls and the swap, so a count of three means the swap has not yet
    // ended.
    bool IsSwapRunning() const { return bed.Field().GetLayer(CellDrawerSymbol::kFieldLayer).size() == 3; }
    int Busy(const CellPosition& cell) const { return bed.CellAt(cell).busy; }

    // 0.5 s at 0.125 s a frame takes four frames, a quarter cell each. The wrong swap takes two
    // frames over and two back.
    testing::BallTestBed bed{"<BallSwapTime>0.5</BallSwapTime><BallWrongSwapTime>0.25</BallWrongSwapTime>"};
    const CellPosition cellA{2, 3};
    const CellPosition cellB{3, 3};
    RefCounterPtr<CellDrawerBall> a = bed.AddBall(cellA);
    RefCounterPtr<CellDrawerBall> b = bed.AddBall(cellB);
};

TEST_F(CellDrawerSwapBallsTest, AnAcceptedSwapSlidesTheBallsOverAndExchangesTheirCells) {
    StartSwap(false);
    EXPECT_EQ(Busy(cellA), 1);
    EXPECT_EQ(Busy(cellB), 1);
    RunFrames(2);
    // Halfway after two frames, but the cells are exchanged only at the end.
    EXPECT_EQ(a->GetDrawOffset(), (kol::FloatPoint{0.5f, 0.0f}));
    EXPECT_EQ(b->GetDrawOffset(), (kol::FloatPoint{-0.5f, 0.0f}));
    EXPECT_EQ(a->GetCellPosition(), cellA);
    RunFrames(1);
    EXPECT_TRUE(IsSwapRunning());
    RunFrames(1);
    // The fourth frame ends the swap: the cells are exchanged and the offsets reset.
    EXPECT_FALSE(IsSwapRunning());
    EXPECT_EQ(a->GetCellPosition(), cellB);
    EXPECT_EQ(b->GetCellPosition(), cellA);
    EXPECT_EQ(a->GetDrawOffset(), (kol::FloatPoint{}));
    EXPECT_EQ(b->GetDrawOffset(), (kol::FloatPoint{}));
    EXPECT_EQ(Busy(cellA), 0);
    EXPECT_EQ(Busy(cellB), 0);
}

TEST_F(CellDrawerSwapBallsTest, ARejectedSwapGoesOverAndShakesBackInTheWrongSwapTimeEach) {
    StartSwap(true);
    // 0.25 s over, 0.25 s back, at 0.125 s a frame.
    const float expectedA[] = {0.5f, 1.0f, 0.5f};
    for (float offset : expectedA) {
        RunFrames(1);
        EXPECT_EQ(a->GetDrawOffset(), (kol::FloatPoint{offset, 0.0f}));
        EXPECT_EQ(b->GetDrawOffset(), (kol::FloatPoint{-offset, 0.0f}));
        EXPECT_EQ(Busy(cellA), 1);
    }
    RunFrames(1);
    EXPECT_FALSE(IsSwapRunning());
    EXPECT_EQ(a->GetCellPosition(), cellA);
    EXPECT_EQ(b->GetCellPosition(), cellB);
    EXPECT_EQ(a->GetDrawOffset(), (kol::FloatPoint{}));
    EXPECT_EQ(Busy(cellA), 0);
    EXPECT_EQ(Busy(cellB), 0);
}

TEST_F(CellDrawerSwapBallsTest, AVerticalSwapMovesAlongTheColumn) {
    // A ball directly below a: the offsets run along y, a quarter cell after one frame.
    const RefCounterPtr<CellDrawerBall> below = bed.AddBall({2, 4});
    bed.Field().Add(MakeRef<CellDrawerSwapBalls>(a, bed.Context(), below, false),
                    CellDrawerSymbol::kFieldLayer);
    RunFrames(1);
    EXPECT_EQ(a->GetDrawOffset(), (kol::FloatPoint{0.0f, 0.25f}));
    EXPECT_EQ(below->GetDrawOffset(), (kol::FloatPoint{0.0f, -0.25f}));
}

}  // namespace
}  // namespace Ombrion
