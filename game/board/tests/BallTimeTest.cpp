/*
 * Checks that ball animations given no time, or negative time, finish in their first frame. This
 * holds whatever that frame's length is, and afterwards no cells stay held. The parametrized suite
 * writes every ball time key with one value into the screen's "Properties". It then drives swap,
 * rejected swap, move, new and destroy drawers through one field update. A separate test covers
 * the step function that turns a frame time into animation progress.
 */
#include "game/board/field/BallTime.h"

#include <gtest/gtest.h>

#include <string>

#include "game/board/cells/CellDrawerDestroyBall.h"
#include "game/board/cells/CellDrawerMoveBall.h"
#include "game/board/cells/CellDrawerNewBall.h"
#include "game/board/cells/CellDrawerSwapBalls.h"
#include "game/board/tests/BallTestBed.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

// Times of no length or below: every ball animation ends in its first frame,
// whatever the frame's length, and gives its cells back.
class ZeroBallTimeTest : public ::testing::TestWithParam<const char*> {
protected:
    // Builds one element per key, e.g. "<BallSwapTime>-0.5</BallSwapTime>", so all five ball times
    // share the tested value.
    static std::string Times(const std::string& value) {
        std::string properties;
        for (const char* key :
             {"BallSwapTime", "BallWrongSwapTime", "BallMoveTime", "BallCreateTime", "BallRemoveTime"}) {
            properties += std::string("<") + key + ">" + value + "</" + key + ">";
        }
        return properties;
    }
    // Counts both the field layer and layer 7, because the destroy drawer is added to layer 7
    // rather than beside the balls.
    static size_t CountDrawers(const testing::BallTestBed& bed) {
        return bed.Field().GetLayer(CellDrawerSymbol::kFieldLayer).size() + bed.Field().GetLayer(7).size();
    }
};

TEST_P(ZeroBallTimeTest, EveryBallAnimationEndsInItsFirstFrame) {
    // A frame of zero length and a normal frame must both finish the animations, so no division by
    // the frame time may be needed.
    for (const float dt : {0.0f, 0.016f}) {
        SCOPED_TRACE(dt);
        const testing::BallTestBed bed(Times(GetParam()));
        const RefCounterPtr<CellDrawerBall> a = bed.AddBall({2, 2});
        const RefCounterPtr<CellDrawerBall> b = bed.AddBall({3, 2});
        const RefCounterPtr<CellDrawerBall> falling = bed.AddBall({4, 1});
        const RefCounterPtr<CellDrawerBall> fresh = bed.AddBall({5, 5});
        const RefCounterPtr<CellDrawerBall> rejectedA = bed.AddBall({1, 4});
        const RefCounterPtr<CellDrawerBall> rejectedB = bed.AddBall({1, 5});
        const RefCounterPtr<CellDrawerBall> destroyed = bed.AddBall({5, 1});
        FieldDrawer& field = bed.Field();
        field.Add(MakeRef<CellDrawerSwapBalls>(a, bed.Context(), b, false), CellDrawerSymbol::kFieldLayer);
        field.Add(MakeRef<CellDrawerSwapBalls>(rejectedA, bed.Context(), rejectedB, true),
                  CellDrawerSymbol::kFieldLayer);
        field.Add(MakeRef<CellDrawerMoveBall>(falling, bed.Context(), CellPosition{4, 2}),
                  CellDrawerSymbol::kFieldLayer);
        field.Add(MakeRef<CellDrawerNewBall>(fresh, bed.Context()), CellDrawerSymbol::kFieldLayer);
        field.Add(MakeRef<CellDrawerDestroyBall>(destroyed, bed.Context(), 3), 7);
        // Seven balls and four animation drawers in the field layer, plus the destroy drawer in
        // layer 7, make 12.
        ASSERT_EQ(CountDrawers(bed), 12u);
        // A move that takes no time arrives at once and leaves no time over that it was not given.
        EXPECT_EQ(falling->GetLeftoverTime(), 0.0f);

        field.Update(dt);
        // The destroyed ball still plays its animation; the cells are all free.
        EXPECT_EQ(field.GetLayer(CellDrawerSymbol::kFieldLayer).size(), 7u);
        EXPECT_EQ(bed.Parts().logic->GetHeldCellCount(), 0);
        // The finished swap has traded the two balls' cells, while the rejected swap leaves
        // rejectedA where it started.
        EXPECT_EQ(a->GetCellPosition(), (CellPosition{3, 2}));
        EXPECT_EQ(b->GetCellPosition(), (CellPosition{2, 2}));
        EXPECT_EQ(rejectedA->GetCellPosition(), (CellPosition{1, 4}));
        EXPECT_EQ(falling->GetDrawOffset(), (kol::FloatPoint{}));
        EXPECT_EQ(rejectedA->GetDrawOffset(), (kol::FloatPoint{}));
        // A new ball with no create time is fully visible at once.
        EXPECT_EQ(fresh->GetSymbolImage()->GetAlpha(0), 1.0f);
        EXPECT_TRUE(destroyed->IsDetached());
    }
}

INSTANTIATE_TEST_SUITE_P(NoTimeOrLess, ZeroBallTimeTest, ::testing::Values("0", "-0.5", "-1e30"));

TEST(ProgressStepTest, AnAnimationWithoutTimeIsWholeInOneStep) {
    // Progress is the frame time over the duration: 0.1 / 0.5 gives 0.2.
    EXPECT_FLOAT_EQ(ProgressStep(0.1f, 0.5f), 0.2f);
    // A duration of zero or less counts as done in one step, so 0 / 0 yields 1 rather than a
    // division by zero.
    EXPECT_EQ(ProgressStep(0.0f, 0.0f), 1.0f);
    EXPECT_EQ(ProgressStep(0.1f, 0.0f), 1.0f);
}

}  // namespace
}  // namespace Ombrion
