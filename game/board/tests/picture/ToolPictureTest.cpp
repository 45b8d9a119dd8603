// Pictures of the tools that strike the board, on the shipped match screen
// with the shipped tuning and effects, through the Direct3D 8 back end over
// the software device, compared byte for byte with the references in
// tests/data. Each test draws in a process of its own (PictureProcess.h).
// After a change to the tools' drawers, tuning or effects on purpose, rewrite
// them, look at them, and commit them with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/board/ombrion_board_picture_tests --gtest_filter='ToolPicture*'
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Random.h"
#include "engine/platform/Window.h"
#include "engine/platform/WorldProjection.h"
#include "engine/screens/GameContext.h"
#include "game/board/tests/picture/BoardPictureFixture.h"
#include "game/board/tools/ToolBoltDrawer.h"
#include "game/board/tools/ToolBreakmanyDrawer.h"
#include "game/board/tools/ToolBreaktileDrawer.h"
#include "game/board/tools/ToolCrownDrawer.h"
#include "game/board/tools/ToolMeteorDrawer.h"
#include "game/board/tools/ToolSlingshotDrawer.h"
#include "game/board/tools/ToolWaveDrawer.h"
#include "game/state/testing/TestGameState.h"
#include "game/ui/testing/PictureProcess.h"

namespace Ombrion::testing {
namespace {

// A board without a line, chained in (1, 3) and (7, 4).
const std::vector<std::string> kBoard{
    "#BCDAB#",  // y = 1
    "CDBACDA",  // 2
    "bACDBCB",  // 3
    "ABC#DBa",  // 4
    "CDBCADB",  // 5
    "#######",  // 6
};
// Every tool is dropped here, on three tile layers in the board's middle.
const CellPosition kTarget{4, 3};

class ToolPictureTest : public BoardPictureFixture {
protected:
    // The board at rest with the upgraded tool of the drawer's kind dropped on the target.
    template <typename Drawer>
    bool DropUpgraded() {
        if (!ShowBoard("picture_level.xml", kBoard)) {
            return false;
        }
        RunFrames(50);
        const kol::RefCounterPtr<Drawer> tool =
            Drawer::Create(GetScreen().GetFieldDrawContextPtr(), true, kTarget);
        if (!tool) {
            ADD_FAILURE() << "The tool was refused on " << kTarget.x << ", " << kTarget.y;
            return false;
        }
        GetFieldDrawer().Add(tool, Drawer::kFieldLayer);
        return true;
    }
};

// The storm's bolts 0.6 s after the drop: three of its paths grown, each cell
// reached glowing violet and linked to the one before.
TEST_F(ToolPictureTest, TheUpgradedBoltGrowing) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(DropUpgraded<ToolBoltDrawer>());
    RunFrames(FramesOf(0.6f));
    ExpectPicture("tool_bolt_growing.png");
}

// The golden crown 0.2 s after its strike: its four trails sweeping out along
// its row and column while the struck balls burst.
TEST_F(ToolPictureTest, TheUpgradedCrownsTrailsSweeping) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(DropUpgraded<ToolCrownDrawer>());
    RunFrames(FramesOf(0.6f));
    ExpectPicture("tool_crown_trails.png");
}

// The big burst as its second ring goes off around the target.
TEST_F(ToolPictureTest, TheUpgradedBurstsSecondRing) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(DropUpgraded<ToolBreakmanyDrawer>());
    RunFrames(FramesOf(0.3f));
    ExpectPicture("tool_breakmany_rings.png");
}

// The big hammer's blow on its three cells, the balls around them shaken.
TEST_F(ToolPictureTest, TheUpgradedHammersBlow) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(DropUpgraded<ToolBreaktileDrawer>());
    RunFrames(FramesOf(0.06f));
    ExpectPicture("tool_breaktile_blow.png");
}

// The wave half way over the board: the front wave in the middle of its
// sweep, the one behind it following, their spray and foam; the exchanged
// pairs of balls sliding past each other, the matches they made bursting.
TEST_F(ToolPictureTest, TheWaveHalfWay) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(ShowBoard("picture_level.xml", kBoard));
    RunFrames(50);
    const kol::RefCounterPtr<ToolWaveDrawer> tool =
        ToolWaveDrawer::Create(GetScreen().GetFieldDrawContextPtr(), false);
    GetFieldDrawer().Add(tool, ToolWaveDrawer::kFieldLayer);
    RunFramesUntil("the front wave half way", [&] { return tool->GetWaves()[0]->GetProgress() >= 0.5f; });
    ExpectPicture("tool_wave_half_way.png");
}

// A big and a small meteor of the shipped tuning, started together, 0.6 s
// after the drop and just before their impact: each glowing over the centre
// of the cells it will strike, the big one over three tile layers and a
// chain, the small one hanging over the board's lower edge.
TEST_F(ToolPictureTest, TwoMeteorsBeforeImpact) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(ShowBoard("picture_level.xml", kBoard));
    RunFrames(50);
    ToolMeteorDrawer::Settings settings =
        ToolMeteorDrawer::ReadSettings(GetScreen().GetFieldDrawContext().GetField());
    settings.bigCount = 1;
    settings.smallCount = 1;
    settings.timeRange = 0.0f;
    kol::SeedRandom(8);
    const auto meteors = ToolMeteorDrawer::Create(GetScreen().GetFieldDrawContextPtr(), settings,
                                                  ToolMeteorDrawer::kAdventureMode, true);
    GetFieldDrawer().Add(meteors, ToolMeteorDrawer::kFieldLayer);
    RunFrames(FramesOf(0.6f));
    ASSERT_LT(0.6f, settings.impactTime);
    ExpectPicture("tool_meteors_falling.png");
}

// The golden slingshot on the target, its ball pulled down and to the left:
// the band runs from both pegs round the ball, its right side in front.
TEST_F(ToolPictureTest, TheSlingshotPulled) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(ShowBoard("picture_level.xml", kBoard));
    RunFrames(50);
    const kol::RefCounterPtr<ToolSlingshotDrawer> tool =
        ToolSlingshotDrawer::Create(GetScreen().GetFieldDrawContextPtr(), MakeTestGameState(), kTarget, true);
    ASSERT_TRUE(tool);
    GetFieldDrawer().Add(tool, ToolSlingshotDrawer::kFieldLayer);
    kol::Window& window = *GetScreen().GetContext().GetWindow();
    const kol::FloatPoint centre = tool->GetSling()->GetPosition();
    const kol::WindowPoint pointer = kol::MapWorldToWindow(
        {centre.x - 50.0f, centre.y + 60.0f}, GetScreen().GetWorldProjection()->GetMapping(window));
    window.GetInput().GetMouse().UpdateButtons({}, pointer.x, pointer.y);
    RunFrames(2);
    ExpectPicture("tool_slingshot_pulled.png");
}

}  // namespace
}  // namespace Ombrion::testing
