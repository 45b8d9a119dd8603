// Draws a level's board on the shipped match screen through the Direct3D 8
// back end over the software device and compares the pictures byte for byte
// with the references in tests/data: the board at rest, half way through a
// swap, and after the swap's match half way through the first cell of the
// fall. Each test draws in a process of its own (PictureProcess.h). After a
// change to the board's drawing, layout, art or times on purpose, rewrite
// them, look at them, and commit them with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/board/ombrion_board_picture_tests
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/cells/CellDrawerMoveBall.h"
#include "game/board/cells/CellDrawerSwapBalls.h"
#include "game/board/tests/picture/BoardPictureFixture.h"
#include "game/rules/testing/BoardFixture.h"
#include "game/ui/testing/PictureProcess.h"

namespace Ombrion::testing {
namespace {

// The symbols of the level's real cells, one text a row from y = 1 (the
// letters of testing::Paint, lower case on the level's chains); the level
// file gives the tiles and chains. No line lies on it, and swapping (4, 2)
// with (4, 3) makes the line of 100 from (2, 3) to (4, 3), which earns joker
// 401 in (4, 3).
const std::vector<std::string> kSymbols{
    "#BCDAB#",  // y = 1
    "CDBACDA",  // 2
    "bAADBCK",  // 3
    "ABC#DBa",  // 4
    "CDBCADB",  // 5
    "#######",  // 6: the border under the board
};
// The board half way through the fall: the balls above the line's three
// cleared cells belong to the cells below them, and the generators of those
// columns have dropped new balls, fading in. A line of three earns no joker.
const std::vector<std::string> kAfterTheMatch{
    "#BDCAB#",  // y = 1
    "CBCDCDA",  // 2
    "bDBDBCK",  // 3
    "ABC#DBa",  // 4
    "CDBCADB",  // 5
    "#######",  // 6
};
const CellPosition kSwapFrom{4, 2};
const CellPosition kSwapTo{4, 3};

using BoardPictureTest = BoardPictureFixture;

// A second at rest lets the jokers' sparks fill; the swap starts between two
// frames, as the selection's click would start it.
TEST_F(BoardPictureTest, TheBoardAtRestHalfWayThroughASwapAndHalfWayThroughTheFallAfterItsMatch) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(ShowBoard("picture_level.xml", kSymbols));
    RunFrames(50);
    ASSERT_EQ(Picture(GetLogic().GetField()), kSymbols);
    ExpectPicture("board_at_rest.png");

    ASSERT_TRUE(GetLogic().TrySwap(kSwapFrom, kSwapTo));
    RunFrames(FramesOf(GetTime("BallSwapTime") * 0.5f));
    ASSERT_NE(FindDrawer<CellDrawerSwapBalls>(GetFieldDrawer()), nullptr);
    ExpectPicture("board_swap_half_way.png");

    ASSERT_TRUE(RunFramesUntil("The fall after the match",
                               [&] { return FindDrawer<CellDrawerMoveBall>(GetFieldDrawer()) != nullptr; }));
    // The frame that started the fall moved its balls by one frame already.
    RunFrames(FramesOf(GetTime("BallMoveTime") * 0.5f) - 1);
    ASSERT_EQ(Picture(GetLogic().GetField()), kAfterTheMatch);
    ExpectPicture("board_fall_half_way.png");
}

}  // namespace
}  // namespace Ombrion::testing
