// Where a slot of the tools panel takes the pointer.
#include "game/modes/ToolSlotView.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/modes/tests/ToolsPanelTestBed.h"

namespace Ombrion {
namespace {

using ToolSlotViewTest = testing::ToolsPanelTestBed;

// The ready image holds its left and top edges, not its right and bottom ones.
TEST_F(ToolSlotViewTest, TheSlotHoldsTheLeftAndTopEdgesOfItsReadyImage) {
    WriteScreen();
    MakeScreen();
    const std::vector<ToolSlotView> slots = MakeSlotViews({ToolKind::Bolt});
    const kol::FloatRect bounds = slots[0].GetActive()->GetBounds();
    ASSERT_EQ(bounds, (kol::FloatRect{340.0f, 400.0f, 380.0f, 440.0f}));
    struct Case {
        kol::FloatPoint point;
        bool inside;
    };
    const Case cases[] = {
        {{340.0f, 400.0f}, true},  {{379.9f, 439.9f}, true},  {{360.0f, 420.0f}, true},
        {{380.0f, 420.0f}, false}, {{360.0f, 440.0f}, false}, {{339.9f, 420.0f}, false},
        {{360.0f, 399.9f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(slots[0].Contains(c.point), c.inside);
    }
}

}  // namespace
}  // namespace Ombrion
