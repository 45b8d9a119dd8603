// Draws the shipped time panel through the Direct3D 8 back end over the
// software device and compares the picture byte for byte with the reference
// in tests/data. It runs in a program of its own: the particle library
// numbers its emitters once per process, and the particles of an emitter
// follow its number. After a change to the panel's layout, art or effects on
// purpose, rewrite it, look at it, and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/ui/ombrion_ui_picture_tests --gtest_filter='TimePanelPicture*'
#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/ui/TObjectList.h"
#include "game/state/GameStateAdventure.h"
#include "game/ui/TimePanelController.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The adventure's level of 60 s with 48 s gone, 6 s of them given back by the
// time tool: the bar a fifth full, its upper half the gift, the embers of the
// running-out warning rising from its foot after one second.
TEST(TimePanelPictureTest, TheBarRunningOutWithTheTimeToolsGift) {
    testing::ShippedPanelBed bed(KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::SoftwareDirect3D8);
    bed.WriteScreens("<Level><TPanel><Time copy_contents=\"project/Panels/Time\"/></TPanel></Level>");
    const kol::RefCounterPtr<kol::TScreen> screen = bed.MakeScreen("Level");
    LevelRecord& level = bed.GetState().GetAdventure().GetMainRecord();
    level.levelTime = 48.0f;
    level.bonusTime = 6.0f;
    TimePanelController panel(*screen, bed.GetStatePtr(), 0);
    for (int frame = 0; frame < 60; ++frame) {
        panel.Update(kFrame, true);
        screen->GetObjects().Update(kFrame);
    }
    ASSERT_NEAR(panel.GetShownShare(), 0.2f, 1e-5f);
    ASSERT_TRUE(panel.IsWarning());

    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/time_panel_running_out.png",
                                         bed.Draw([&] {
                                             screen->Render();
                                             panel.Draw();
                                         }));
}

}  // namespace
}  // namespace Ombrion
