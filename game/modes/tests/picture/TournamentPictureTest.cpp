// A picture of the shipped tournament screen in the middle of a run, drawn
// through the Direct3D 8 back end over the software device as a player sees
// it (every layer of the screen manager) and compared byte for byte with the
// reference in tests/data. The run plays the shipped tuning's second level,
// on a board drawn with the engine's generator seeded with 1. After a change
// to the screen, its layout or art on purpose, rewrite the reference, look at
// it, and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/modes/ombrion_modes_picture_tests --gtest_filter='Tournament*'
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/screens/Screen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/TModalScreen.h"
#include "game/board/field/FieldDrawer.h"
#include "game/modes/TournamentScreen.h"
#include "game/modes/testing/ShippedAdventure.h"
#include "game/modes/tests/shipped/TournamentScreenTestBed.h"
#include "game/rules/SymbolCode.h"
#include "game/state/GameStateTournament.h"
#include "game/state/TutorialIds.h"
#include "game/ui/testing/PictureProcess.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion::testing {
namespace {

// The shipped game state in a run without the debug switch (the test bed
// keeps the how-to-play popups away).
void PrepareShippedRun(ShippedPanelBed& bed) {
    kol::InitializeRuntimeEnvironment(false, false);
    StartShippedFirstLevel(bed);
}

class TournamentPictureTest : public TournamentScreenTestBed {
protected:
    TournamentPictureTest()
        : TournamentScreenTestBed(kol::testing::TestRenderer::SoftwareDirect3D8, PrepareShippedRun) {}
};

// The second level's board built up among the panels that have slid in,
// with a third of its time gone and a score collected: the time bar stands
// two thirds full.
TEST_F(TournamentPictureTest, TheScreenInTheMiddleOfARun) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ASSERT_TRUE(StepUntilRunning());
    ASSERT_TRUE(
        StepUntil([this] { return ArePanelsStill() && IsBuiltUp(screen->GetBoard().GetFieldDrawer()); }));
    RunInLoop([this] {
        Tournament().OnSymbolCollected(Symbol::FirstSymbol, 40.0f);
        Tournament().SetElapsedTime(Tournament().GetTimeLimit() / 3.0f);
    });
    // The time bar follows the clock over a few frames.
    for (int i = 0; i < 40; ++i) {
        RunInLoop();
    }
    EXPECT_TRUE(answerer.shown.empty());
    kol::Screen& root = *manager->GetRootScreen();
    root.PrepareRender();
    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/tournament_mid_run.png",
                                         bed.Draw([&] { root.Render(); }));
}

// The popup that explains the score list, beside the player's line near the
// window's top: it stands whole inside the window, its arrow on the line.
TEST_F(TournamentPictureTest, TheScoreListsHowToPlayPopup) {
    if (!DrawsInThisProcess()) {
        return;
    }
    State().SetTutorialDisabled(false);
    State().MarkTutorialShown(kTournamentFirstTutorial);
    State().MarkTutorialShown(kTournamentSecondTutorial);
    bool drawn = false;
    answerer.answers.push_back([&](kol::TModalScreen& popup) {
        for (int i = 0; i < 10; ++i) {
            popup.Update();
        }
        kol::Screen& root = *manager->GetRootScreen();
        root.PrepareRender();
        kol::testing::ExpectReferencePicture(
            std::string(KOL_TEST_DATA_DIR) + "/tournament_score_list_popup.png",
            bed.Draw([&] { root.Render(); }));
        drawn = true;
        popup.CloseWithResult({});
    });
    ASSERT_TRUE(StepUntil([&] { return drawn; }, 1000));
}

}  // namespace
}  // namespace Ombrion::testing
