#include <gtest/gtest.h>

#include "game/board/CellDrawerBlock.h"
#include "game/board/CellDrawerChain.h"
#include "game/board/CellDrawerTile.h"
#include "game/board/FindCellDrawerAt.h"
#include "game/board/tests/MatchScreenTestBed.h"

namespace Ombrion {
namespace {

using kol::RefCounterPtr;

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
    CellAt({2, 2}).tile = 1;

    screen->OnTileHit(*logic, {2, 2});

    ASSERT_EQ(Tiles().size(), tiles + 1);
    EXPECT_EQ(Tiles().back().Get(), old.Get());
    EXPECT_TRUE(old->IsDestroying());
    const auto* fresh = dynamic_cast<const CellDrawerTile*>(Tiles()[tiles - 1].Get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetCellPosition(), (CellPosition{2, 2}));
    EXPECT_EQ(fresh->GetTileLevel(), 1);
    EXPECT_FALSE(fresh->IsDestroying());
    RefCounterPtr<CellDrawerTile> found;
    ASSERT_TRUE(FindCellDrawerAt(screen->GetFieldDrawer(), {2, 2}, found));
    EXPECT_EQ(found.Get(), fresh);
}

TEST_F(MatchScreenBoardEventsTest, AHitChainLosesALevelAndACollectedStoneCrumbles) {
    RefCounterPtr<CellDrawerChain> chain;
    RefCounterPtr<CellDrawerBlock> block;
    ASSERT_TRUE(FindCellDrawerAt(screen->GetFieldDrawer(), {3, 3}, chain));
    ASSERT_TRUE(FindCellDrawerAt(screen->GetFieldDrawer(), {1, 4}, block));

    screen->OnChainHit(*logic, {3, 3});
    screen->OnBuildingStoneCollected(*logic, {1, 4});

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

    EXPECT_EQ(CountDrawers(screen->GetFieldDrawer()), drawers);
    EXPECT_EQ(chain->GetLevel(), 2);
}

}  // namespace
}  // namespace Ombrion
