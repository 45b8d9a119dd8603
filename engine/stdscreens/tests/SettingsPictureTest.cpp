// Draws the settings popup with its resolution list open through the
// Direct3D 8 back end over the software device and compares the picture
// byte for byte with the reference in tests/data. After a change to the
// drawing on purpose, rewrite it, look at it, and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/engine/stdscreens/kol_stdscreens_tests
//   --gtest_filter='SettingsPicture*'
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/platform/FrameworkUserSettings.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/testing/SoftwareDXRenderer.h"
#include "engine/stdscreens/SettingsScreen.h"
#include "engine/stdscreens/tests/SettingsScreenTestSupport.h"

namespace kol {
namespace {

class SettingsPictureTest : public testing::SettingsScreenFixture {};

TEST_F(SettingsPictureTest, TheSettingsPopupWithTheResolutionListOpenOverFourModes) {
    SetMonitorModes({{800, 600, 32}, {1024, 768, 32}, {1152, 864, 32}, {1280, 1024, 32}});
    // The player's window is 800 x 600, and so is the world.
    FrameworkUserSettings stored(PlayerManager::GetInstance()->GetActivePlayer());
    stored.SetVideoMode({800, 600, 32});
    stored.Save();
    // The checked row's texts in yellow, the cursor row's in light blue.
    const testing::SettingsLayoutOptions options{.environmentVolume = true,
                                                 .ratioLabel = true,
                                                 .dropdownProperties =
                                                     "<TextSelectedColor>F0D040FF</TextSelectedColor>"
                                                     "<TextMouseOverColor>80E0FFFF</TextMouseOverColor>"};
    Start(options, testing::TestRenderer::SoftwareDirect3D8,
          "<GameWorld><Width>800</Width><Height>600</Height></GameWorld>");
    ASSERT_EQ(context->GetWindowModeController().GetVideoMode(), (VideoMode{800, 600, 32}));

    const auto settings = MakeRef<SettingsScreen>(*manager, "framework/Popups/Settings", ProgressInfo());
    settings->Show(0);
    impl::ResolutionDropdown& dropdown = *settings->GetDropdown();
    dropdown.Show(0);
    ASSERT_EQ(dropdown.GetModes().size(), 4u);
    // The cursor on the row below the mode in force.
    dropdown.OnKeyDown(nullptr, kKeyDown);
    settings->Update();
    dropdown.Update();

    auto& renderer = static_cast<impl::DXRenderer&>(*context->GetRenderer());
    ASSERT_TRUE(renderer.BeginFrame());
    renderer.Clear({64, 64, 64, 255});
    settings->Render();
    dropdown.Render();
    renderer.EndFrame();
    testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/settings_popup.png",
                                    testing::ReadDXBackBuffer(renderer));
}

}  // namespace
}  // namespace kol
