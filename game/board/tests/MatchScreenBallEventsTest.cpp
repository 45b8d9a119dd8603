/*
 * Checks how the match screen turns the match logic's events into drawers on its field: new
 * symbols and stones, moves, destructions, swaps, and the last tile that travels with a moved
 * symbol. Each test builds a 4 by 4 logic through MakeScreen, edits its cells through CellAt,
 * calls one event handler and looks for the drawer types it expects on the ball layer and on the
 * effect layer. The last tests run the screen's own Update so logic and drawers advance together,
 * and check that cells held while animations run are released when these end or when the screen is
 * dropped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/board/cells/CellDrawerBall.h"
#include "game/board/cells/CellDrawerBallTrail.h"
#include "game/board/cells/CellDrawerDestroyBall.h"
#include "game/board/cells/CellDrawerJokerRun.h"
#include "game/board/cells/CellDrawerLastTile.h"
#include "game/board/cells/CellDrawerMoveBall.h"
#include "game/board/cells/CellDrawerMoveLastTile.h"
#include "game/board/cells/CellDrawerNewBall.h"
#include "game/board/cells/CellDrawerParticleEffect.h"
#include "game/board/cells/CellDrawerSwapBalls.h"
#include "game/board/tests/MatchScreenTestBed.h"
#include "game/rules/MatchList.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;

// Layer indexes the tests expect the screen to use for balls and for effects.
constexpr int kBallLayer = 4;
constexpr int kEffectLayer = 7;

// Null when the drawer is not a T, so a test can check a drawer's type with EXPECT_NE.
template <typename T>
const T* As(const RefCounterPtr<CellDrawer>& drawer) {
    return dynamic_cast<const T*>(drawer.Get());
}

// Sums over every layer, so a test can see that an event added nothing anywhere.
size_t CountDrawers(const FieldDrawer& field) {
    size_t count = 0;
    for (int layer = 0; layer < FieldDrawer::kLayerCount; ++layer) {
        count += field.GetLayer(layer).size();
    }
    return count;
}

class MatchScreenBallEventsTest : public ::testing::Test {
protected:
    // Replaces logic with a fresh board on each call, so a loop gets a new screen for every case.
    RefCounterPtr<MatchScreen> MakeScreen(bool minigame = false) {
        logic = testing::MakeMatchLogic(4, 4, minigame);
        return bed.MakeScreen(logic);
    }
    // Dereferences without a check, so it is only for positions on the board.
    Cell& CellAt(const CellPosition& position) const { return *logic->GetField().GetCellAt(position); }

    testing::MatchScreenTestBed bed;
    RefCounterPtr<MatchLogic> logic;
};

TEST_F(MatchScreenBallEventsTest, ANewBallComesUnderTheOtherBallsFadesInAndJokersAndTheCrystalGlow) {
    const struct {
        SymbolCode symbol;
        bool glows;
    } cases[] = {
        {100, false}, {Symbol::Stone, false}, {400, true}, {Symbol::JokerM4, true}, {Symbol::JokerM5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        const auto screen = MakeScreen();
        const FieldDrawer& field = screen->GetFieldDrawer();
        const size_t effects = field.GetLayer(kEffectLayer).size();
        // Set in the logic's cell first, since the ball drawer is expected to take its symbol from
        // there.
        CellAt({2, 3}).symbol = c.symbol;

        screen->OnSymbolAppeared(*logic, {2, 3});

        // The new ball goes to the front of the ball layer, under the other balls, while its
        // fade-in drawer is expected at the back.
        const auto* ball = As<CellDrawerBall>(field.GetLayer(kBallLayer).front());
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->GetBallPosition(), (CellPosition{2, 3}));
        EXPECT_EQ(ball->GetSymbol(), c.symbol);
        EXPECT_NE(As<CellDrawerNewBall>(field.GetLayer(kBallLayer).back()), nullptr);
        // Only the glowing kinds add one particle effect.
        ASSERT_EQ(field.GetLayer(kEffectLayer).size(), effects + (c.glows ? 1 : 0));
        if (c.glows) {
            EXPECT_NE(As<CellDrawerParticleEffect>(field.GetLayer(kEffectLayer).back()), nullptr);
        }
    }
}

TEST_F(MatchScreenBallEventsTest, ANewBallOfAMinigameBoardLeavesATrail) {
    const auto screen = MakeScreen(true);
    CellAt({1, 1}).symbol = 101;
    screen->OnSymbolAppeared(*logic, {1, 1});
    // On a minigame board the newest effect is a trail.
    EXPECT_NE(As<CellDrawerBallTrail>(screen->GetFieldDrawer().GetLayer(kEffectLayer).back()), nullptr);
}

TEST_F(MatchScreenBallEventsTest, ANewStoneFadesInUnderTheOtherBallsWithItsGlow) {
    const auto screen = MakeScreen();
    const FieldDrawer& field = screen->GetFieldDrawer();
    const size_t effects = field.GetLayer(kEffectLayer).size();

    // No symbol is set first; the ball is still expected to get the stone symbol.
    screen->OnStoneAppeared(*logic, {4, 1});

    const auto* stone = As<CellDrawerBall>(field.GetLayer(kBallLayer).front());
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->GetSymbol(), Symbol::Stone);
    EXPECT_EQ(stone->GetBallPosition(), (CellPosition{4, 1}));
    EXPECT_NE(As<CellDrawerNewBall>(field.GetLayer(kBallLayer).back()), nullptr);
    ASSERT_EQ(field.GetLayer(kEffectLayer).size(), effects + 1);
    EXPECT_NE(As<CellDrawerParticleEffect>(field.GetLayer(kEffectLayer).back()), nullptr);
}

TEST_F(MatchScreenBallEventsTest, AMovedBallTravelsToItsNewCell) {
    const auto screen = MakeScreen();
    RefCounterPtr<CellDrawerBall> ball;
    ASSERT_TRUE(FindBallDrawer(screen->GetFieldDrawer(), {2, 2}, ball));

    // The ball's position changes at once, and the move drawer at the back of its layer animates
    // the way there.
    screen->OnSymbolMoved(*logic, {{2, 2}, {2, 3}});

    ASSERT_NE(As<CellDrawerMoveBall>(screen->GetFieldDrawer().GetLayer(kBallLayer).back()), nullptr);
    EXPECT_EQ(ball->GetBallPosition(), (CellPosition{2, 3}));
}

TEST_F(MatchScreenBallEventsTest, ADestroyedBallPlaysTheAnimationOfItsMatchSize) {
    const auto screen = MakeScreen();
    // An L of five balls of 100: a row and a column that share their corner.
    for (const CellPosition& position : {CellPosition{1, 1}, {2, 1}, {3, 1}, {1, 2}, {1, 3}}) {
        CellAt(position).symbol = 100;
    }
    MatchList matches(logic->GetField());
    matches.AddLine({1, 1}, {3, 1}, false);
    matches.AddLine({1, 1}, {1, 3}, false);
    const MatchRemoval removal{&matches, 0};
    const struct {
        CellPosition cell;
        const MatchRemoval* match;
        float duration;
    } cases[] = {{{2, 1}, &removal, 0.625f}, {{1, 3}, nullptr, 0.25f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell.x);
        screen->OnSymbolDestroyed(*logic, {100, c.cell.x, c.cell.y, c.match});
        const auto* destroy =
            As<CellDrawerDestroyBall>(screen->GetFieldDrawer().GetLayer(kEffectLayer).back());
        ASSERT_NE(destroy, nullptr);
        EXPECT_EQ(destroy->GetCellPosition(), c.cell);
        // The newest effect is the destroy drawer of the cell just named.
        EXPECT_FLOAT_EQ(destroy->GetAnimation()->GetDuration(), c.duration);
    }
}

// The stone's last tile travels with the symbol that leaves its cell; a move
// from elsewhere leaves it where it is.
TEST_F(MatchScreenBallEventsTest, TheLastTileMovesWithTheSymbolThatLeavesItsCell) {
    const auto screen = MakeScreen();
    FieldDrawer& field = screen->GetFieldDrawer();
    BallImages images;
    screen->GetBallImages(100, images);
    // Added by hand with an empty animation name, on the layer the move drawer is also expected
    // on.
    const auto lastTile =
        kol::MakeRef<CellDrawerLastTile>(screen->GetFieldDrawContextPtr(), CellPosition{2, 2}, images[0], "");
    field.Add(lastTile, CellDrawerLastTile::kFieldLayer);
    // A reference to the live layer, so its size is read afresh after each event.
    const FieldDrawer::Layer& layer = field.GetLayer(CellDrawerLastTile::kFieldLayer);

    screen->OnSymbolMoved(*logic, {{3, 2}, {3, 3}});
    EXPECT_EQ(layer.size(), 1u);

    screen->OnSymbolMoved(*logic, {{2, 2}, {2, 3}});
    ASSERT_EQ(layer.size(), 2u);
    EXPECT_NE(As<CellDrawerMoveLastTile>(layer.back()), nullptr);
    EXPECT_EQ(lastTile->GetCellPosition(), (CellPosition{2, 3}));
}

// A destroyed joker plays its destroy animation, then runs from its cell.
TEST_F(MatchScreenBallEventsTest, ADestroyedJokerRunsFromItsCellAfterItsDestroyAnimation) {
    const struct {
        SymbolCode joker;
        bool m4;
    } cases[] = {{Symbol::JokerM4, true}, {Symbol::JokerM5, false}, {100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.joker);
        const auto screen = MakeScreen();
        CellAt({2, 2}).symbol = c.joker;
        const FieldDrawer::Layer& effects = screen->GetFieldDrawer().GetLayer(kEffectLayer);
        const size_t before = effects.size();

        screen->OnSymbolDestroyed(*logic, {c.joker, 2, 2, nullptr});

        const bool isJoker = c.joker != 100;
        ASSERT_EQ(effects.size(), before + (isJoker ? 2u : 1u));
        // effects[before] is the first drawer this event added.
        EXPECT_NE(As<CellDrawerDestroyBall>(effects[before]), nullptr);
        if (!isJoker) {
            continue;
        }
        EXPECT_EQ(effects.back()->GetCellPosition(), (CellPosition{2, 2}));
        EXPECT_EQ(As<CellDrawerM4JokerRun>(effects.back()) != nullptr, c.m4);
        EXPECT_EQ(As<CellDrawerM5JokerRun>(effects.back()) != nullptr, !c.m4);
    }
}

TEST_F(MatchScreenBallEventsTest, EventsOffTheBoardOrWithoutABallMakeNothing) {
    const auto screen = MakeScreen();
    const FieldDrawer& field = screen->GetFieldDrawer();
    RefCounterPtr<CellDrawerBall> ball;
    ASSERT_TRUE(FindBallDrawer(field, {3, 3}, ball));
    // Removed first, so (3,3) has a cell but no ball drawer.
    screen->GetFieldDrawer().Remove(*ball);
    const size_t drawers = CountDrawers(field);

    // Columns and rows outside 1 to 4 go through every handler; after them, a move and a
    // destruction at (3,3), which has no ball, must add nothing either.
    for (const CellPosition& position : {CellPosition{-1, 2}, {6, 2}, {2, 5}, {2, -3}}) {
        screen->OnSymbolAppeared(*logic, position);
        screen->OnStoneAppeared(*logic, position);
        screen->OnSymbolMoved(*logic, {position, {2, 2}});
        screen->OnSymbolDestroyed(*logic, {100, position.x, position.y, nullptr});
    }
    screen->OnSymbolMoved(*logic, {{3, 3}, {3, 4}});
    screen->OnSymbolDestroyed(*logic, {100, 3, 3, nullptr});

    EXPECT_EQ(CountDrawers(field), drawers);
}

// Advances the field drawer by frames of 0.05 s until the ball layer holds
// no swap any more; false when one is still there after 100 frames.
bool RunSwapsOut(FieldDrawer& field) {
    for (int frame = 0; frame < 100; ++frame) {
        const FieldDrawer::Layer& balls = field.GetLayer(kBallLayer);
        if (std::none_of(balls.begin(), balls.end(), [](const RefCounterPtr<CellDrawer>& drawer) {
                return As<CellDrawerSwapBalls>(drawer);
            })) {
            return true;
        }
        // Advances only the field drawer, not the screen or the logic.
        field.Update(0.05f);
    }
    return false;
}

TEST_F(MatchScreenBallEventsTest, ASwapHoldsBothCellsAndEndsWithTheBallsSwappedOrBackWhenRejected) {
    for (const bool rejected : {false, true}) {
        SCOPED_TRACE(rejected);
        const auto screen = MakeScreen();
        RefCounterPtr<CellDrawerBall> first;
        RefCounterPtr<CellDrawerBall> second;
        ASSERT_TRUE(FindBallDrawer(screen->GetFieldDrawer(), {2, 2}, first));
        ASSERT_TRUE(FindBallDrawer(screen->GetFieldDrawer(), {3, 2}, second));

        if (rejected) {
            screen->OnSwapRejected(*logic, {{2, 2}, {3, 2}});
        } else {
            screen->OnSwapDone(*logic, {{2, 2}, {3, 2}, nullptr});
        }

        EXPECT_NE(As<CellDrawerSwapBalls>(screen->GetFieldDrawer().GetLayer(kBallLayer).back()), nullptr);
        // Both cells are held while the swap runs, whichever the outcome, and released when it
        // ends.
        EXPECT_TRUE(CellAt({2, 2}).IsHeld());
        EXPECT_TRUE(CellAt({3, 2}).IsHeld());
        ASSERT_TRUE(RunSwapsOut(screen->GetFieldDrawer()));
        // A rejected swap brings each ball back to its cell; a done swap leaves them exchanged.
        EXPECT_EQ(first->GetBallPosition(), (rejected ? CellPosition{2, 2} : CellPosition{3, 2}));
        EXPECT_EQ(second->GetBallPosition(), (rejected ? CellPosition{3, 2} : CellPosition{2, 2}));
        EXPECT_FALSE(CellAt({2, 2}).IsHeld());
        EXPECT_FALSE(CellAt({3, 2}).IsHeld());
    }
}

TEST_F(MatchScreenBallEventsTest, ASwapWithAMissingBallStillAnimatesTheOther) {
    const auto screen = MakeScreen();
    FieldDrawer& field = screen->GetFieldDrawer();
    RefCounterPtr<CellDrawerBall> ball;
    RefCounterPtr<CellDrawerBall> missing;
    ASSERT_TRUE(FindBallDrawer(field, {1, 3}, ball));
    ASSERT_TRUE(FindBallDrawer(field, {1, 4}, missing));
    field.Remove(*missing);
    const size_t balls = field.GetLayer(kBallLayer).size();

    screen->OnSwapDone(*logic, {{1, 3}, {1, 4}, nullptr});

    // With one ball drawer removed, the swap still adds a single drawer for the other ball.
    EXPECT_EQ(field.GetLayer(kBallLayer).size(), balls + 1);
    ASSERT_TRUE(RunSwapsOut(field));
    EXPECT_EQ(ball->GetBallPosition(), (CellPosition{1, 4}));
    // The swap drawer leaves the layer when it ends, and the remaining ball sits on the other
    // cell.
    EXPECT_EQ(field.GetLayer(kBallLayer).size(), balls);
}

TEST_F(MatchScreenBallEventsTest, ASwapWithACellOffTheBoardMakesNothing) {
    const auto screen = MakeScreen();
    const size_t drawers = CountDrawers(screen->GetFieldDrawer());
    // (4,5) and (-1,1) are off the 4 by 4 board, so neither handler may add anything.
    screen->OnSwapDone(*logic, {{4, 4}, {4, 5}, nullptr});
    screen->OnSwapRejected(*logic, {{-1, 1}, {1, 1}});
    EXPECT_EQ(CountDrawers(screen->GetFieldDrawer()), drawers);
}

// The logic tells the screen what it does: a board with holes is refilled by
// balls that fall and balls that appear, one ball drawer for every cell.
TEST_F(MatchScreenBallEventsTest, TheScreenFollowsTheLogicAsTheBoardRefills) {
    const auto screen = MakeScreen();
    for (int32_t x = 1; x <= 4; ++x) {
        RefCounterPtr<CellDrawerBall> ball;
        ASSERT_TRUE(FindBallDrawer(screen->GetFieldDrawer(), {x, 4}, ball));
        screen->GetFieldDrawer().Remove(*ball);
        // The bottom row is emptied in the logic and its drawers removed, so the screen's updates
        // make the logic refill it.
        CellAt({x, 4}).symbol = Symbol::Empty;
    }
    // Forty frames of 0.05 s, 2 s in all, give the falls and the new balls time to finish.
    screen->GetClock().delta = 0.05f;
    for (int frame = 0; frame < 40; ++frame) {
        screen->Update();
    }
    for (int32_t y = 1; y <= 4; ++y) {
        for (int32_t x = 1; x <= 4; ++x) {
            RefCounterPtr<CellDrawerBall> ball;
            ASSERT_TRUE(FindBallDrawer(screen->GetFieldDrawer(), {x, y}, ball)) << x << "," << y;
            // Every drawer shows the symbol its cell holds, and no cell stays held.
            EXPECT_EQ(ball->GetSymbol(), CellAt({x, y}).symbol);
            EXPECT_FALSE(CellAt({x, y}).IsHeld());
        }
    }
}

TEST_F(MatchScreenBallEventsTest, AScreenClosedDuringAFallLeavesNoCellHeldAndTheLogicSettles) {
    auto screen = MakeScreen();
    for (int32_t x = 1; x <= 4; ++x) {
        CellAt({x, 4}).symbol = Symbol::Empty;
    }
    // One 0.02 s frame starts the fall, so at least one cell is held when the screen is dropped.
    screen->GetClock().delta = 0.02f;
    screen->Update();
    bool anyHeld = false;
    for (int32_t y = 1; y <= 4; ++y) {
        for (int32_t x = 1; x <= 4; ++x) {
            anyHeld = anyHeld || CellAt({x, y}).IsHeld();
        }
    }
    ASSERT_TRUE(anyHeld);

    // Dropping the screen's reference while animations hold cells must release them; Settle then
    // lets the logic finish the refill so every cell holds a symbol.
    screen = nullptr;
    logic->Settle();

    for (int32_t y = 1; y <= 4; ++y) {
        for (int32_t x = 1; x <= 4; ++x) {
            EXPECT_FALSE(CellAt({x, y}).IsHeld()) << x << "," << y;
            EXPECT_TRUE(IsSymbol(CellAt({x, y}).symbol)) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace Ombrion
