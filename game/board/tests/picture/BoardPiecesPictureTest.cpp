// Pictures of what lies on the board besides its symbols, on the shipped
// match screen through the Direct3D 8 back end over the software device,
// compared byte for byte with the references in tests/data. Each test draws
// in a process of its own (PictureProcess.h). After a change to these
// drawers, their times or their art on purpose, rewrite them, look at them,
// and commit them with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/board/ombrion_board_picture_tests
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/board/cells/CellDrawerBlock.h"
#include "game/board/cells/CellDrawerChain.h"
#include "game/board/cells/CellDrawerTile.h"
#include "game/board/tests/picture/BoardPictureFixture.h"
#include "game/rules/testing/BoardFixture.h"
#include "game/ui/testing/PictureProcess.h"

namespace Ombrion::testing {
namespace {

// The level's chains: one level on (1, 3), two on (7, 4); its tiles: one
// level on (3, 3) and (3, 4), two on (4, 3), (5, 3) and (5, 4).
constexpr const char* kLevel = "picture_level.xml";
const CellPosition kTwoLevelChain{7, 4};
const CellPosition kTwoLevelTile{5, 4};

// Two building stones ('o') and no line. Swapping (6, 4) with (6, 5) makes the
// line of 100 from (5, 4) to (7, 4): it takes a level of the tile of (5, 4)
// and a level of the chain of (7, 4), and earns joker 401 in (6, 4).
const std::vector<std::string> kBlocksAndChains{
    "#BCDAB#",  // y = 1
    "CDoACDA",  // 2
    "bAADBoC",  // 3
    "ABC#ACa",  // 4
    "CDBCDAB",  // 5
    "#######",  // 6: the border under the board
};
const CellPosition kLineSwapFrom{6, 4};
const CellPosition kLineSwapTo{6, 5};

using BoardPiecesPictureTest = BoardPictureFixture;

// At rest: the chains of both levels, the building stones and the tiles of
// both levels. Then half way through the crumbling of the tile level that the
// swap's line took: the upper level fades over the lower one, and the chain's
// upper level breaks.
TEST_F(BoardPiecesPictureTest, ChainsBlocksAndTwoTileLevelsAtRestAndAsALineBreaksAChainAndATileLevel) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(ShowBoard(kLevel, kBlocksAndChains));
    RunFrames(50);
    ASSERT_EQ(Picture(GetLogic().GetField()), kBlocksAndChains);
    ASSERT_NE(FindDrawer<CellDrawerBlock>(GetFieldDrawer()), nullptr);
    const auto isTwoLevelChain = [](const CellDrawerChain& chain) {
        return chain.GetCellPosition() == kTwoLevelChain && chain.GetLevel() == 2 && chain.IsShown();
    };
    ASSERT_NE(FindDrawer<CellDrawerChain>(GetFieldDrawer(), isTwoLevelChain), nullptr);
    ExpectPicture("pieces_at_rest.png");

    ASSERT_TRUE(GetLogic().TrySwap(kLineSwapFrom, kLineSwapTo));
    const auto isCrumbling = [](const CellDrawerTile& tile) {
        return tile.GetCellPosition() == kTwoLevelTile && tile.GetTileLevel() == 2 && tile.IsDestroying();
    };
    ASSERT_TRUE(RunFramesUntil("The hit on the tile of (5, 4)", [&] {
        return FindDrawer<CellDrawerTile>(GetFieldDrawer(), isCrumbling) != nullptr;
    }));
    // To the frame nearest half the crumbling; the frame of the hit crumbled
    // the tile by one frame already.
    RunFrames(static_cast<int>(std::lround(GetTime("TileDestroyTime") * 0.5f / kPictureFrame)) - 1);
    ASSERT_NE(FindDrawer<CellDrawerTile>(GetFieldDrawer(), isCrumbling), nullptr);
    const auto isBrokenOnce = [](const CellDrawerChain& chain) {
        return chain.GetCellPosition() == kTwoLevelChain && chain.GetLevel() == 1;
    };
    ASSERT_NE(FindDrawer<CellDrawerChain>(GetFieldDrawer(), isBrokenOnce), nullptr);
    ExpectPicture("pieces_tile_and_chain_breaking.png");
}

}  // namespace
}  // namespace Ombrion::testing
