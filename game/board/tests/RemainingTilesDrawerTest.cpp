/*
 * Tests CellDrawerRemainingTiles, which keeps one particle emitter at the corner of each real cell
 * that has tiles left. It drops a cell's emitter when a tile-hit event finds that cell's tiles
 * gone, ends when no emitter is left or when stopped, and throws when the screen lacks its
 * RemainingTiles emitter. The fixture writes the spark effect once. MakeParts writes the match
 * screen with the given objects, builds a 4 x 4 logic and sets the tiles, so a drawer must be made
 * after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/ui/testing/TestArt.h"
#include "game/board/cells/CellDrawerRemainingTiles.h"
#include "game/board/tests/BoardDrawerTestSupport.h"
#include "game/board/tests/BoardTestBed.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

constexpr const char* kProperties =
    "<FieldCenterPosition>500,350</FieldCenterPosition><CellSize>40</CellSize>";
// The RemainingTiles emitter section the drawer looks up by name; MakeParts writes it unless given
// other objects.
constexpr const char* kEmitter =
    "<TParticleEmitter><RemainingTiles><Enabled>false</Enabled><Source>fx/board.ptc</Source><EmitterName>"
    "Sparks</EmitterName><LoopMode>forever</LoopMode></RemainingTiles></TParticleEmitter>";

// A board of 4 x 4 real cells (1 to 4) where (1, 1) and (4, 2) have one tile
// left and (2, 3) two.
class RemainingTilesDrawerTest : public ::testing::Test {
protected:
    RemainingTilesDrawerTest() {
        testing::WriteSparkEffects(bed.GetBed().GetEnvironment().GetData(), "fx/board.ptc", {"Sparks"});
    }

    testing::BoardParts MakeParts(const std::string& objects = kEmitter) {
        bed.WriteMatchScreen(kProperties, "<Ids>1</Ids><Source>gfx/board/borders</Source>", objects);
        testing::BoardParts parts(bed, testing::MakeMatchLogic(4, 4));
        // The tiles are set before any drawer exists, so the drawer's constructor sees them.
        parts.logic->GetField().GetCellAt({1, 1})->tile = 1;
        parts.logic->GetField().GetCellAt({4, 2})->tile = 1;
        parts.logic->GetField().GetCellAt({2, 3})->tile = 2;
        return parts;
    }

    // Collects the cells in GetEmitters' iteration order. The expectations give that order as (1,
    // 1), (2, 3), (4, 2), not the order in which the tiles were set.
    static std::vector<CellPosition> MarkedCells(const CellDrawerRemainingTiles& drawer) {
        std::vector<CellPosition> cells;
        for (const auto& [cell, emitter] : drawer.GetEmitters()) {
            cells.push_back(cell);
        }
        return cells;
    }

    testing::BoardTestBed bed;
};

TEST_F(RemainingTilesDrawerTest, EveryCellWithATileLeftGetsAnEmittingEmitterAtItsCorner) {
    const testing::BoardParts parts = MakeParts();
    const auto drawer = MakeRef<CellDrawerRemainingTiles>(parts.context);
    EXPECT_EQ(MarkedCells(*drawer), (std::vector<CellPosition>{{1, 1}, {2, 3}, {4, 2}}));
    for (const auto& [cell, emitter] : drawer->GetEmitters()) {
        // The trace label packs the cell as x * 10 + y, so (2, 3) shows as 23.
        SCOPED_TRACE(cell.x * 10 + cell.y);
        // The emitter sits at the integer cell coordinate, the cell's corner, not at its centre (x
        // + 0.5, y + 0.5).
        EXPECT_EQ(emitter->GetEmitter().GetPlacement().GetAnchoredPosition(),
                  parts.context->CellToScreen({static_cast<float>(cell.x), static_cast<float>(cell.y)}));
        EXPECT_TRUE(emitter->GetEmitter().IsEmitting());
    }
    // The drawer serves the whole board, so it is tied to no cell.
    EXPECT_EQ(drawer->GetCellPosition(), kNoCellPosition);
    EXPECT_TRUE(drawer->Update(0.2f));
    const auto quads = testing::RecordDrawnQuads(bed.GetBed(), [&] { drawer->Draw(); });
    EXPECT_FALSE(quads.empty()) << "the emitters draw their particles";
}

TEST_F(RemainingTilesDrawerTest, AnEmitterGoesWhenItsCellsLastTileIsHitAndTheDrawerEndsWithTheLast) {
    const testing::BoardParts parts = MakeParts();
    const auto drawer = MakeRef<CellDrawerRemainingTiles>(parts.context);
    const struct {
        CellPosition cell;
        int32_t tileAfter;
        std::vector<CellPosition> marked;
    } hits[] = {
        {{2, 3}, 1, {{1, 1}, {2, 3}, {4, 2}}},
        {{9, 9}, 0, {{1, 1}, {2, 3}, {4, 2}}},
        {{0, 1}, 0, {{1, 1}, {2, 3}, {4, 2}}},
        {{1, 1}, 0, {{2, 3}, {4, 2}}},
        {{2, 3}, 0, {{4, 2}}},
        {{4, 2}, 0, {}},
    };
    // The first hit leaves (2, 3) with one tile, so it keeps its emitter. The hits at (9, 9) and
    // (0, 1) change nothing. Each later hit removes the last tile of its cell and drops that
    // emitter. Update returns true until the last emitter is gone.
    for (const auto& hit : hits) {
        SCOPED_TRACE(hit.cell.x * 10 + hit.cell.y);
        // Writes the tile only on an existing real cell, so (9, 9) and (0, 1) reach the drawer
        // only as events.
        if (Cell* cell = parts.logic->GetField().GetCellAt(hit.cell); cell != nullptr && cell->IsReal()) {
            cell->tile = hit.tileAfter;
        }
        // The event is fired on the logic directly, so the drawer sees the hit as it would from
        // the rules.
        parts.logic->Fire(&MatchLogicEventSink::OnTileHit, *parts.logic, hit.cell);
        EXPECT_EQ(MarkedCells(*drawer), hit.marked);
        EXPECT_EQ(drawer->Update(0.05f), !hit.marked.empty());
    }
}

TEST_F(RemainingTilesDrawerTest, StoppedItLetsItsEmittersGoAndEnds) {
    const testing::BoardParts parts = MakeParts();
    const auto drawer = MakeRef<CellDrawerRemainingTiles>(parts.context);
    // Stop clears the emitters at once, so the next update ends the drawer.
    drawer->Stop();
    EXPECT_TRUE(drawer->GetEmitters().empty());
    EXPECT_FALSE(drawer->Update(0.05f));
}

TEST_F(RemainingTilesDrawerTest, AScreenWithoutItsEmitterIsRefusedByName) {
    const testing::BoardParts parts = MakeParts("");
    // The constructor is expected to throw a kol::Exception whose message names the missing
    // object. ADD_FAILURE records the case where it does not throw.
    try {
        MakeRef<CellDrawerRemainingTiles>(parts.context);
        ADD_FAILURE() << "no error";
    } catch (const kol::Exception& error) {
        EXPECT_NE(error.GetMessage().find("ObjectName = RemainingTiles"), std::string::npos)
            << error.GetMessage();
    }
}

}  // namespace
}  // namespace Ombrion
