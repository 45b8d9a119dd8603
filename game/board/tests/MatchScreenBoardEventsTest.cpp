/*
 * Tests how the match screen's drawers answer board events: tile hits, chain hits, collected
 * building stones, and events at cells where nothing is drawn. The fixture sets cell values in a 4
 * x 4 logic before it builds the screen, so the screen already has drawers for those cells. Each
 * test then changes the logic where needed, calls the screen's handler and checks the field
 * drawer's layers. Tile hits are checked once on their own, and then as several quick hits with
 * frame updates between them, to follow the crumbling levels until they leave.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/cells/CellDrawerBlock.h"
#include "game/board/cells/CellDrawerChain.h"
#include "game/board/cells/CellDrawerTile.h"
#include "game/board/field/FindCellDrawerAt.h"
#include "game/board/tests/MatchScreenTestBed.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;

// Adds up the sizes of layers 0 to kLayerCount - 1, so a test can show that an event neither added
// nor removed a drawer anywhere.
size_t CountDrawers(const FieldDrawer& field) {
    size_t count = 0;
    for (int layer = 0; layer < FieldDrawer::kLayerCount; ++layer) {
        count += field.GetLayer(layer).size();
    }
    return count;
}

// A board whose cell (2, 2) has two tile layers, (3, 3) a double chain and
// (1, 4) the building stone.
class MatchScreenBoardEventsTest : public ::testing::Test {
protected:
    // The cells are set before MakeScreen, so that the drawers the tests look up exist as soon as
    // the screen is built.
    MatchScreenBoardEventsTest() : logic(testing::MakeMatchLogic(4, 4)) {
        CellAt({2, 2}).tile = 2;
        CellAt({3, 3}).lock = 2;
        CellAt({1, 4}).symbol = Symbol::BuildingStone;
        screen = bed.MakeScreen(logic);
    }
    Cell& CellAt(const CellPosition& position) const { return *logic->GetField().GetCellAt(position); }
    const FieldDrawer::Layer& Tiles() const {
        return screen->GetFieldDrawer().GetLayer(CellDrawerTile::kFieldLayer);
    }

    testing::MatchScreenTestBed bed;
    RefCounterPtr<MatchLogic> logic;
    RefCounterPtr<MatchScreen> screen;
};

TEST_F(MatchScreenBoardEventsTest, AHitTileGivesWayToOneOfItsNewLevelAndFadesOutOverIt) {
    RefCounterPtr<CellDrawerTile> old;
    ASSERT_TRUE(FindCellDrawerAt(screen->GetFieldDrawer(), {2, 2}, old));
    const size_t tiles = Tiles().size();
    // The logic's level is lowered before the hit, because the new drawer takes its level from the
    // cell (1 here, as checked below).
    CellAt({2, 2}).tile = 1;

    screen->OnTileHit(*logic, {2, 2});

    ASSERT_EQ(Tiles().size(), tiles + 1);
    EXPECT_EQ(Tiles().back().Get(), old.Get());
    EXPECT_TRUE(old->IsDestroying());
    // The new drawer goes in just before the old one, which ends up last. With 5 tiles before the
    // hit the layer grows to 6: the old drawer is at index 5 and the new one at index 4.
    const auto* fresh = dynamic_cast<const CellDrawerTile*>(Tiles()[tiles - 1].Get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetCellPosition(), (CellPosition{2, 2}));
    EXPECT_EQ(fresh->GetTileLevel(), 1);
    EXPECT_FALSE(fresh->IsDestroying());
    RefCounterPtr<CellDrawerTile> found;
    // The lookup at the cell must now give the new drawer, not the crumbling one.
    ASSERT_TRUE(FindCellDrawerAt(screen->GetFieldDrawer(), {2, 2}, found));
    EXPECT_EQ(found.Get(), fresh);
}

// Levels at the cell (2, 2), bottom up, marked "x" while crumbling.
std::vector<std::string> TilesAt(const FieldDrawer::Layer& tiles) {
    std::vector<std::string> levels;
    for (const RefCounterPtr<CellDrawer>& drawer : tiles) {
        const auto* tile = dynamic_cast<const CellDrawerTile*>(drawer.Get());
        if (tile != nullptr && tile->GetCellPosition() == CellPosition{2, 2}) {
            levels.push_back(std::to_string(tile->GetTileLevel()) + (tile->IsDestroying() ? "x" : ""));
        }
    }
    return levels;
}

// Three hits within "TileDestroyTime" (1 s) on a cell of three levels: each
// hit takes off the level left, whatever crumbling levels lie before it in
// the layer, and once they have crumbled only the last level stays.
TEST(MatchScreenTileHitsTest, QuickHitsTakeOffTheLevelLeftWhileTheLevelsAboveCrumble) {
    testing::MatchScreenTestBed bed(
        "<TImage><Tile3><Enabled>false</Enabled><Source>gfx/board/tiles</Source><Sprite>tile_2</Sprite>"
        "<Center>0.5,0.5</Center></Tile3></TImage>");
    const RefCounterPtr<MatchLogic> logic = testing::MakeMatchLogic(4, 4);
    Cell& cell = *logic->GetField().GetCellAt({2, 2});
    cell.tile = 3;
    const RefCounterPtr<MatchScreen> screen = bed.MakeScreen(logic);
    FieldDrawer& field = screen->GetFieldDrawer();
    const struct {
        int32_t tileAfter;
        float secondsAfter;
        std::vector<std::string> levels;
    } steps[] = {
        {2, 0.4f, {"2", "3x"}},
        {1, 0.4f, {"3x", "1", "2x"}},
        {0, 0.4f, {"2x", "0", "1x"}},
        {-1, 1.0f, {"0"}},
    };
    // Traced: at 0.4 s level 3 crumbles behind the new 2; at 0.8 s the 3 is still there and 1 goes
    // in before the crumbling 2; at 1.2 s the 3 has gone, and 0 goes in before the crumbling 1; at
    // 2.2 s only 0 is left.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tileAfter);
        // A negative tileAfter means no hit, only time passing.
        if (step.tileAfter >= 0) {
            cell.tile = step.tileAfter;
            screen->OnTileHit(*logic, {2, 2});
        }
        field.Update(step.secondsAfter);
        EXPECT_EQ(TilesAt(field.GetLayer(CellDrawerTile::kFieldLayer)), step.levels);
    }
}

TEST_F(MatchScreenBoardEventsTest, AHitChainLosesALevelAndACollectedStoneCrumbles) {
    RefCounterPtr<CellDrawerChain> chain;
    RefCounterPtr<CellDrawerBlock> block;
    ASSERT_TRUE(FindCellDrawerAt(screen->GetFieldDrawer(), {3, 3}, chain));
    ASSERT_TRUE(FindCellDrawerAt(screen->GetFieldDrawer(), {1, 4}, block));

    screen->OnChainHit(*logic, {3, 3});
    screen->OnBuildingStoneCollected(*logic, {1, 4});

    // The chain at (3, 3) was built at level 2, so a single hit leaves it at 1.
    EXPECT_EQ(chain->GetLevel(), 1);
    EXPECT_TRUE(block->IsCollected());
}

TEST_F(MatchScreenBoardEventsTest, HitsOffTheBoardOrWhereNothingIsDrawnChangeNothing) {
    RefCounterPtr<CellDrawerChain> chain;
    ASSERT_TRUE(FindCellDrawerAt(screen->GetFieldDrawer(), {3, 3}, chain));
    const size_t drawers = CountDrawers(screen->GetFieldDrawer());

    // (0, 2) is a border cell, which has no tile; (2, 3) has neither chain nor stone.
    for (const CellPosition& position : {CellPosition{-1, 1}, {7, 1}, {1, 5}, {0, 2}}) {
        screen->OnTileHit(*logic, position);
    }
    for (const CellPosition& position : {CellPosition{-1, 1}, {7, 1}, {1, 5}, {0, 2}, {2, 3}}) {
        screen->OnChainHit(*logic, position);
        screen->OnBuildingStoneCollected(*logic, position);
    }

    // An unchanged total and a chain still at level 2 show that none of these events reached a
    // real drawer.
    EXPECT_EQ(CountDrawers(screen->GetFieldDrawer()), drawers);
    EXPECT_EQ(chain->GetLevel(), 2);
}

}  // namespace
}  // namespace Ombrion
