// Pictures of the jokers' runs on the shipped match screen through the
// Direct3D 8 back end over the software device, compared byte for byte with
// the references in tests/data. Each test draws in a process of its own
// (PictureProcess.h). After a change to the runs, their times, their
// animations or their effects on purpose, rewrite them, look at them, and
// commit them with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/board/ombrion_board_picture_tests
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board/cells/CellDrawerJokerRun.h"
#include "game/board/tests/picture/BoardPictureFixture.h"
#include "game/rules/testing/BoardFixture.h"
#include "game/ui/testing/PictureProcess.h"

namespace Ombrion::testing {
namespace {

// Joker 402 in (7, 3) and no line; swapping it with (6, 3) fires it there.
const std::vector<std::string> kJoker{
    "#BCDAB#",  // y = 1
    "CDBACDA",  // 2
    "bAADBCK",  // 3
    "ABC#DBa",  // 4
    "CDBCADB",  // 5
    "#######",  // 6
};
// The board once the run's trails have arrived: the joker's cell is empty and
// six of its neighbours hold the board's last symbol in play, the bonus
// crystal: the five without a tile, then one of the two with a tile. The
// chained neighbour is left alone.
const std::vector<std::string> kTurned{
    "#BCDAB#",  // y = 1
    "CDBAZZZ",  // 2
    "bAADB.Z",  // 3
    "ABC#ZZa",  // 4
    "CDBCADB",  // 5
    "#######",  // 6
};
const CellPosition kJokerFrom{7, 3};
const CellPosition kJokerTo{6, 3};

using JokerRunPictureTest = BoardPictureFixture;

// The swapped joker 402 fires in (6, 3): its trails are half way to the
// neighbours whose symbols they will turn. Then, seven frames after the
// trails arrived, the reached symbols are half way through their
// disappearance ("joker_M5_disappear" lasts 0.3 s) while the board's last
// symbol in play has taken their place in the rules.
TEST_F(JokerRunPictureTest, AnM5RunHalfWayAndItsSymbolsTurning) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(ShowBoard("picture_level.xml", kJoker));
    RunFrames(50);
    ASSERT_TRUE(GetLogic().TrySwap(kJokerFrom, kJokerTo));
    // The run's first trail's way done; 1 once its trails are gone or the
    // run has ended, -1 before the run.
    const auto trailProgress = [&] {
        const auto* run = FindDrawer<CellDrawerM5JokerRun>(GetFieldDrawer());
        if (run == nullptr) {
            return -1.0f;
        }
        return run->GetTrails().empty() ? 1.0f : run->GetTrails().front().progress;
    };
    ASSERT_TRUE(RunFramesUntil("The run of joker 402", [&] { return trailProgress() >= 0.0f; }));
    const auto* run = FindDrawer<CellDrawerM5JokerRun>(GetFieldDrawer());
    ASSERT_EQ(run->GetCellPosition(), kJokerTo);
    ASSERT_EQ(run->GetTrails().size(), CellDrawerM5JokerRun::kMaxTargets);
    ASSERT_TRUE(RunFramesUntil("The trails half way", [&] { return trailProgress() >= 0.4999f; }));
    ExpectPicture("joker_m5_run_half_way.png");

    ASSERT_TRUE(RunFramesUntil("The trails' arrival", [&] { return trailProgress() >= 1.0f; }));
    RunFrames(7);
    ASSERT_NE(FindDrawer<CellDrawerM5JokerRun>(GetFieldDrawer()), nullptr) << "The run ended too soon.";
    ASSERT_EQ(Picture(GetLogic().GetField()), kTurned);
    ExpectPicture("joker_m5_symbols_turning.png");
}

}  // namespace
}  // namespace Ombrion::testing
