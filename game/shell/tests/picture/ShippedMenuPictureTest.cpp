// The shipped main menu, opened, drawn on the software device and compared
// byte for byte with the reference in tests/data. After a change to its
// layout, animations or art on purpose, rewrite it, look at it, and commit it
// with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/shell/ombrion_shell_picture_tests --gtest_filter='ShippedMenu*'
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/stdscreens/MenuScreen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/ui/ScreenAnimation.h"
#include "engine/ui/TObject.h"
#include "game/shell/OmbrionMenuScreen.h"
#include "game/ui/testing/PictureProcess.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The menu over the data the build lays out beside the game, for the player
// "Ann" at version 1.2.3, once its opening has played to its end and the
// glitter has sparkled on the Adventure button for a quarter of a second.
TEST(ShippedMenuPictureTest, TheOpenedMenu) {
    if (!testing::DrawsInThisProcess()) {
        return;
    }
    testing::ShippedPanelBed bed(KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::SoftwareDirect3D8);
    kol::PlayerManager& players = *kol::PlayerManager::GetInstance();
    players.SetActivePlayer(players.CreatePlayer("Ann"));
    kol::MenuScreen::SetGameVersion(1, 2, 3);
    const auto manager = kol::MakeRef<kol::ScreenManager>(bed.GetContextPtr());
    const auto menu = kol::MakeRef<OmbrionMenuScreen>(*manager, bed.GetStatePtr(), kol::ProgressInfo());
    menu->SetActive(true);
    menu->GetAnimationPlayer().StartByCondition(kol::ScreenAnimation::kStartOnOpenTransition, std::string());
    float passed = 0.0f;
    for (; passed < 5.0f && !menu->IsOpened(); passed += kFrame) {
        menu->GetClock().delta = kFrame;
        menu->Update();
    }
    ASSERT_TRUE(menu->IsOpened());
    for (float glitter = 0.0f; glitter < 0.25f; glitter += kFrame) {
        menu->GetClock().delta = kFrame;
        menu->Update();
    }
    kol::RefCounterPtr<kol::TObject> effect;
    ASSERT_TRUE(menu->GetObjects().FindObjectRecursive("AdventurePE", effect));
    EXPECT_TRUE(effect->IsEnabled());

    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/shipped_menu.png",
                                         bed.Draw([&] { menu->Render(); }));
    manager->ReleaseScreens();
}

}  // namespace
}  // namespace Ombrion
