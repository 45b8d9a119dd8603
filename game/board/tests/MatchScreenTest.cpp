/*
 * Checks how a MatchScreen builds and runs its field drawer. The tests cover the order and type of
 * tile, border, ball, block and chain drawers in their layers and the styler's appear animation
 * and frame. They also cover the order of the controllers, what one Update does, and which layers
 * Render and DrawUpper draw. Each test builds a 4 x 4 logic, edits its cells before MakeScreen so
 * the drawers are made from the edited board, and compares layers by cell position and concrete
 * drawer type.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/base/EventSubscription.h"
#include "engine/screens/ScreenEventSink.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/cells/CellDrawerBlock.h"
#include "game/board/cells/CellDrawerBorder.h"
#include "game/board/cells/CellDrawerChain.h"
#include "game/board/cells/CellDrawerTile.h"
#include "game/board/screen/MatchScreenHelpController.h"
#include "game/board/screen/MatchScreenSelectController.h"
#include "game/board/screen/MatchScreenSoundController.h"
#include "game/board/tests/BoardDrawerTestSupport.h"
#include "game/board/tests/MatchScreenTestBed.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

// Layer indexes the tests read: balls and blocks at 4, chains at 5, styler drawers at 7; tiles and
// borders use FieldDrawer's own constants.
constexpr int kBallLayer = 4;
constexpr int kChainLayer = 5;
constexpr int kEffectLayer = 7;

// Positions come out in layer order, so comparing the vectors checks the build order as well as
// the set of cells.
std::vector<CellPosition> CellsOfLayer(const FieldDrawer& field, int layer) {
    std::vector<CellPosition> cells;
    for (const RefCounterPtr<CellDrawer>& drawer : field.GetLayer(layer)) {
        cells.push_back(drawer->GetCellPosition());
    }
    return cells;
}

class ScreenUpdates : public kol::ScreenEventSink {
public:
    // Records each seconds value the screen reports, in order.
    void OnScreenUpdate(kol::Screen* /*screen*/, float seconds) override { updates.push_back(seconds); }
    std::vector<float> updates;
};

class MatchScreenTest : public ::testing::Test {
protected:
    testing::MatchScreenTestBed bed;
};

// The playing cells are 1 to 4 in each direction; the grid has a border
// column on each side and a border row above them (6 x 5 cells), so the
// centre cell is (3, 2).
TEST_F(MatchScreenTest, TilesAndBordersAreBuiltRingByRingAroundTheCentreCell) {
    const auto logic = testing::MakeMatchLogic(4, 4);
    ASSERT_EQ(logic->GetField().GetWidth(), 6);
    ASSERT_EQ(logic->GetField().GetHeight(), 5);
    logic->GetField().GetCellAt({1, 1})->tile = 2;
    logic->GetField().GetCellAt({4, 2})->tile = 1;
    const auto screen = bed.MakeScreen(logic);
    const FieldDrawer& field = screen->GetFieldDrawer();

    // Centre (3, 2) first, then its ring at distance 1 row by row, then the ring at distance 2
    // inside the playing area: column 1 downwards and row 4 rightwards; only the 16 playing cells
    // get tiles.
    const std::vector<CellPosition> tiles{{3, 2}, {2, 1}, {3, 1}, {4, 1}, {2, 2}, {4, 2}, {2, 3}, {3, 3},
                                          {4, 3}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 4}};
    EXPECT_EQ(CellsOfLayer(field, FieldDrawer::kTileLayer), tiles);
    for (const RefCounterPtr<CellDrawer>& drawer : field.GetLayer(FieldDrawer::kTileLayer)) {
        const auto* tile = dynamic_cast<const CellDrawerTile*>(drawer.Get());
        ASSERT_NE(tile, nullptr);
        // Each tile drawer's level equals its cell's tile value, so (1, 1) shows level 2 and (4,
        // 2) level 1.
        EXPECT_EQ(tile->GetTileLevel(), logic->GetField().GetCellAt(tile->GetCellPosition())->tile);
    }

    // The 14 border cells form the ring at distance 2 (row 0 from x 1 to 5, then column 5) and
    // then the ring at distance 3 (column 0).
    const std::vector<CellPosition> borders{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}, {5, 2},
                                            {5, 3}, {5, 4}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}};
    EXPECT_EQ(CellsOfLayer(field, FieldDrawer::kBorderLayer), borders);
    for (const RefCounterPtr<CellDrawer>& drawer : field.GetLayer(FieldDrawer::kBorderLayer)) {
        EXPECT_NE(dynamic_cast<const CellDrawerBorder*>(drawer.Get()), nullptr);
    }
}

TEST_F(MatchScreenTest, BallsBlocksAndChainsAreBuiltRowByRowAndTheStylerBuildsTheBoardUp) {
    const auto logic = testing::MakeMatchLogic(4, 4);
    Field& board = logic->GetField();
    for (int32_t y = 1; y <= 4; ++y) {
        for (int32_t x = 1; x <= 4; ++x) {
            // Every symbol is emptied first so that only the four cells set below get a ball or
            // block drawer.
            board.GetCellAt({x, y})->symbol = Symbol::Empty;
        }
    }
    board.GetCellAt({3, 1})->symbol = 101;
    board.GetCellAt({1, 2})->symbol = Symbol::BuildingStone;
    board.GetCellAt({2, 2})->symbol = Symbol::JokerM4;
    board.GetCellAt({2, 2})->lock = 2;
    board.GetCellAt({4, 3})->lock = 1;
    board.GetCellAt({1, 4})->symbol = 100;
    const auto screen = bed.MakeScreen(logic);
    const FieldDrawer& field = screen->GetFieldDrawer();

    // Drawers go row by row, y before x: (3, 1) in row 1 comes before (1, 2) and (2, 2) in row 2.
    EXPECT_EQ(CellsOfLayer(field, kBallLayer), (std::vector<CellPosition>{{3, 1}, {1, 2}, {2, 2}, {1, 4}}));
    const std::vector<SymbolCode> symbols{101, Symbol::BuildingStone, Symbol::JokerM4, 100};
    for (size_t index = 0; index < symbols.size(); ++index) {
        const CellDrawer* drawer = field.GetLayer(kBallLayer)[index].Get();
        // The building stone gets a block drawer, not a ball, so its symbol is not checked.
        if (symbols[index] == Symbol::BuildingStone) {
            EXPECT_NE(dynamic_cast<const CellDrawerBlock*>(drawer), nullptr);
            continue;
        }
        const auto* ball = dynamic_cast<const CellDrawerBall*>(drawer);
        ASSERT_NE(ball, nullptr) << index;
        EXPECT_EQ(ball->GetSymbol(), symbols[index]);
    }

    // Chains follow the lock values, not the symbols: (4, 3) has no symbol but lock 1, and (2, 2)
    // with lock 2 comes first, row by row.
    EXPECT_EQ(CellsOfLayer(field, kChainLayer), (std::vector<CellPosition>{{2, 2}, {4, 3}}));
    const auto* doubleChain = dynamic_cast<const CellDrawerChain*>(field.GetLayer(kChainLayer)[0].Get());
    ASSERT_NE(doubleChain, nullptr);
    EXPECT_EQ(doubleChain->GetLevel(), 2);

    ASSERT_EQ(bed.styler.made.size(), 2u);
    // Construction asks the styler for exactly two drawers, the animation then the frame, both of
    // kind kFieldAppear, and the effect layer holds just these.
    EXPECT_EQ(field.GetLayer(kEffectLayer), (FieldDrawer::Layer{bed.styler.made[0], bed.styler.made[1]}));
    EXPECT_FALSE(bed.styler.made[0]->frame);
    EXPECT_TRUE(bed.styler.made[1]->frame);
    for (const auto& made : bed.styler.made) {
        EXPECT_EQ(made->kind, kFieldAppear);
    }
}

TEST_F(MatchScreenTest, TheScreenMakesItsControllersOfSelectionHelpAndSoundInThatOrder) {
    const auto screen = bed.MakeScreen(testing::MakeMatchLogic(4, 4));
    const auto& controllers = screen->GetControllers();
    ASSERT_EQ(controllers.size(), 3u);
    EXPECT_NE(dynamic_cast<const MatchScreenSelectController*>(controllers[0].Get()), nullptr);
    EXPECT_NE(dynamic_cast<const MatchScreenHelpController*>(controllers[1].Get()), nullptr);
    EXPECT_NE(dynamic_cast<const MatchScreenSoundController*>(controllers[2].Get()), nullptr);
}

TEST_F(MatchScreenTest, AFrameSettlesTheBoardAdvancesTheDrawersByTheClockAndThenTellsTheListeners) {
    const auto logic = testing::MakeMatchLogic(4, 4);
    const auto screen = bed.MakeScreen(logic);
    ScreenUpdates listener;
    const kol::EventSubscription subscription(screen->GetEventSource(), &listener);
    // Ending the frame drawer makes its Update return false, so this frame removes it from the
    // effect layer while made[0] stays.
    bed.styler.made[1]->ended = true;
    screen->GetClock().delta = 0.25f;

    for (int32_t x = 1; x <= 4; ++x) {
        logic->GetField().GetCellAt({x, 4})->symbol = Symbol::Empty;
    }
    // One Update with the bottom row emptied refills every playing cell, moves the remaining
    // styler drawer on by the clock's 0.25 s and tells the listener once.
    screen->Update();

    for (int32_t y = 1; y <= 4; ++y) {
        for (int32_t x = 1; x <= 4; ++x) {
            EXPECT_TRUE(IsSymbol(logic->GetField().GetCellAt({x, y})->symbol)) << x << "," << y;
        }
    }
    EXPECT_FLOAT_EQ(bed.styler.made[0]->updatedFor, 0.25f);
    EXPECT_EQ(screen->GetFieldDrawer().GetLayer(kEffectLayer), (FieldDrawer::Layer{bed.styler.made[0]}));
    EXPECT_EQ(listener.updates, (std::vector<float>{0.25f}));
}

TEST_F(MatchScreenTest, TheScreenDrawsTheLowerLayersAndTheModeScreenTheUpperOnes) {
    const auto logic = testing::MakeMatchLogic(4, 4);
    const auto screen = bed.MakeScreen(logic);
    const auto upperBall = MakeRef<CellDrawerBall>(CellPosition{2, 2}, screen->GetFieldDrawContextPtr(), 100);
    screen->GetFieldDrawer().Add(upperBall, 8);
    upperBall->Update(0.0f);
    // 46 quads: 16 tiles, 16 balls and 14 borders; the ball added at layer 8 is not among them.
    const size_t boardQuads = 16 + 16 + 14;  // tiles, balls, borders

    const auto lower = testing::RecordDrawnQuads(bed.GetBed(), [&] { screen->Render(); });
    const auto upper = testing::RecordDrawnQuads(bed.GetBed(), [&] { screen->DrawUpper(); });

    EXPECT_EQ(lower.size(), boardQuads);
    ASSERT_EQ(upper.size(), 1u);
    // The one upper quad is centred at (2.5, 2.5) in cell space, the middle of cell (2, 2).
    EXPECT_EQ(testing::QuadCentre(upper[0]), screen->GetFieldDrawContext().CellToScreen({2.5f, 2.5f}));
}

}  // namespace
}  // namespace Ombrion
