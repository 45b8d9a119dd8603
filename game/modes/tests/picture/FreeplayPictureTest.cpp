// The shipped freeplay chooser on its second page, drawn through the
// Direct3D 8 back end over the software device and compared byte for byte
// with its reference in tests/data. After a change to the screen, its layout
// or art on purpose, rewrite it, look at it, and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/modes/ombrion_modes_picture_tests --gtest_filter='Freeplay*'
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/stdscreens/ScreenManager.h"
#include "game/modes/FreeplayScreen.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateTuning.h"
#include "game/ui/testing/PictureProcess.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion::testing {
namespace {

// Levels 1 to 14 solved and seen; the grid turned one page on and at rest:
// levels 10 to 14 open with their boards, 15 to 18 under the lock, the
// second bullet lit, both arrows taking clicks, the buttons faded in.
TEST(FreeplayPictureTest, TheSecondPage) {
    if (!DrawsInThisProcess()) {
        return;
    }
    ShippedPanelBed bed{KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::SoftwareDirect3D8};
    kol::ProgressInfo progress;
    bed.MakeState(ReadGameStateTuning(progress));
    GameStateAdventure& adventure = bed.GetState().GetAdventure();
    adventure.RaiseFreeplayAvailableLevel(13);
    adventure.SetFreeplayShownLevel(13);
    const auto manager = kol::MakeRef<kol::ScreenManager>(bed.GetContextPtr());
    const auto screen = kol::MakeRef<FreeplayScreen>(manager, bed.GetStatePtr(), kol::ProgressInfo());
    screen->SetActive(true);
    screen->Show(0);
    const auto opening =
        kol::MakeRef<kol::ScreenTransition>(kol::RefCounterPtr<kol::Screen>(screen.Get()), true);
    screen->BeforeTransitionStart(*opening);
    screen->ScrollBy(3);
    for (int frame = 0; frame < 90; ++frame) {
        screen->GetClock().delta = 1.0f / 60.0f;
        screen->Update();
    }
    ASSERT_EQ(screen->GetSlideInOffset(), 0.0f);
    ASSERT_FALSE(screen->GetScroll().IsSliding());
    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/freeplay_second_page.png",
                                         bed.Draw([&] { screen->Render(); }));
}

}  // namespace
}  // namespace Ombrion::testing
