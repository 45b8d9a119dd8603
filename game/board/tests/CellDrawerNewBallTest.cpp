/*
 * Tests the drawer that fades a freshly placed ball in. While it runs it holds the ball's cell;
 * once the symbol image reaches full alpha it leaves the field layer and gives the cell back. A
 * joker symbol is also announced to the match screen's event sink at that moment. JokerListener
 * records these announcements and can call back into the board from inside one, so a test can step
 * the field again while it is being told. Each test steps the field in frames of 0.125 s, a
 * quarter of the 0.5 s create time.
 */
#include "game/board/cells/CellDrawerNewBall.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "game/board/tests/BallTestBed.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

// Records each joker announcement heard on the match screen's events.
class JokerListener : public MatchScreenEventSink {
public:
    void OnJokerShown(CellDrawer& /*sender*/, const JokerShown& joker) override {
        shown.push_back(joker);
        // The announcement is stored before the callback runs, so an update started from here
        // already finds it counted.
        if (onShown) {
            onShown();
        }
    }

    std::vector<JokerShown> shown;
    // Set by a test to run code, such as another field update, from within the notification.
    std::function<void()> onShown;
};

class CellDrawerNewBallTest : public ::testing::Test {
protected:
    // The ball is already in the layer from AddBall, so the layer holds two drawers while the fade
    // runs and one after it.
    RefCounterPtr<CellDrawerNewBall> AddNewBall(const RefCounterPtr<CellDrawerBall>& ball) {
        const auto fade = MakeRef<CellDrawerNewBall>(ball, bed.Context());
        bed.Field().Add(fade, CellDrawerSymbol::kFieldLayer);
        return fade;
    }
    size_t DrawerCount() const { return bed.Field().GetLayer(CellDrawerSymbol::kFieldLayer).size(); }

    // A 0.5 s create time at 0.125 s a frame raises the alpha by 0.25 a frame: 0.25, 0.5, 0.75,
    // then 1.0 in the fourth frame.
    testing::BallTestBed bed{"<BallCreateTime>0.5</BallCreateTime>"};
    JokerListener listener;
    // Declared after the listener and the bed, so it is destroyed before either of them.
    kol::EventSubscription subscription{bed.Parts().screen->GetMatchScreenEvents(), &listener};
};

TEST_F(CellDrawerNewBallTest, ANewBallFadesInWhileItsCellIsHeldAndTellsNothing) {
    const RefCounterPtr<CellDrawerBall> ball = bed.AddBall({3, 1});
    AddNewBall(ball);
    const RefCounterPtr<kol::CapableGraphic> image = ball->GetSymbolImage();
    // Before any update the image already stands fully transparent.
    EXPECT_EQ(image->GetAlpha(0), 0.0f);
    EXPECT_EQ(bed.CellAt({3, 1}).busy, 1);
    const float expected[] = {0.25f, 0.5f, 0.75f};
    for (float alpha : expected) {
        bed.Field().Update(0.125f);
        EXPECT_FLOAT_EQ(image->GetAlpha(0), alpha);
        EXPECT_EQ(DrawerCount(), 2u);
        EXPECT_EQ(bed.CellAt({3, 1}).busy, 1);
    }
    // The fourth frame brings the total to 0.5 s: full alpha, the fade leaves the layer, and the
    // cell is free.
    bed.Field().Update(0.125f);
    EXPECT_FLOAT_EQ(image->GetAlpha(0), 1.0f);
    EXPECT_EQ(DrawerCount(), 1u);
    EXPECT_EQ(bed.CellAt({3, 1}).busy, 0);
    // An ordinary ball is not announced.
    EXPECT_TRUE(listener.shown.empty());
}

TEST_F(CellDrawerNewBallTest, AJokerIsAnnouncedOnceWhenFullyShownEvenIfAListenerAdvancesTheBoard) {
    const RefCounterPtr<CellDrawerBall> joker = bed.AddBall({4, 2}, Symbol::JokerM4);
    AddNewBall(joker);
    // From the announcement on, every notification runs one more field update, which lands inside
    // the fade's own update.
    listener.onShown = [&] { bed.Field().Update(0.125f); };
    for (int frame = 0; frame < 3; ++frame) {
        bed.Field().Update(0.125f);
    }
    EXPECT_TRUE(listener.shown.empty());
    // The fourth frame reaches full alpha and gives the one announcement, with the joker's symbol
    // and cell; the nested update must not give a second one.
    bed.Field().Update(0.125f);
    ASSERT_EQ(listener.shown.size(), 1u);
    EXPECT_EQ(listener.shown[0].symbol, Symbol::JokerM4);
    EXPECT_EQ(listener.shown[0].cell, (CellPosition{4, 2}));
    bed.Field().Update(0.125f);
    EXPECT_EQ(listener.shown.size(), 1u);
    EXPECT_EQ(DrawerCount(), 1u);
}

// A ball with Symbol::Empty holds its cell from the start, yet its fade ends at the first update.
TEST_F(CellDrawerNewBallTest, ABallWithoutImageEndsAtOnce) {
    AddNewBall(bed.AddBall({3, 1}, Symbol::Empty));
    EXPECT_EQ(bed.CellAt({3, 1}).busy, 1);
    bed.Field().Update(0.125f);
    EXPECT_EQ(DrawerCount(), 1u);
    EXPECT_EQ(bed.CellAt({3, 1}).busy, 0);
}

}  // namespace
}  // namespace Ombrion
