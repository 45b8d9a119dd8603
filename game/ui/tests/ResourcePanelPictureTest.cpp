// Draws the resource panel as the game ships it (its layout, art, timelines and
// effects from the data the build lays out) through the Direct3D 8 back end
// over the software device, and compares the picture byte for byte with the
// reference in tests/data. After a change to the panel's data or drawing on
// purpose, rewrite it, look at it, and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/ui/ombrion_ui_tests --gtest_filter='ResourcePanelPicture*'
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/stdscreens/TScreen.h"
#include "game/state/GameStateAdventure.h"
#include "game/ui/ResourcePanelController.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion {
namespace {

constexpr float kFrameSeconds = 1.0f / 30.0f;
// The panel with its rim and shadow, at the window's top left corner.
constexpr int kCropWidth = 272;
constexpr int kCropHeight = 232;

kol::testing::Picture Crop(const kol::testing::Picture& picture, int width, int height) {
    kol::testing::Picture part;
    part.width = std::min(width, picture.width);
    part.height = std::min(height, picture.height);
    part.channels = picture.channels;
    for (int y = 0; y < part.height; ++y) {
        const uint8_t* row = picture.At(0, y);
        part.pixels.insert(part.pixels.end(), row, row + part.width * picture.channels);
    }
    return part;
}

// The shipped data with a level screen of its own that places the panel as
// the level screens do, over the night sky's colour.
class ResourcePanelPictureTest : public ::testing::Test {
protected:
    ResourcePanelPictureTest() {
        bed_.WriteScreens(
            "<Level><BackgroundColor>3A2466FF</BackgroundColor><TPanel>"
            "<Resources copy_contents=\"project/Panels/Resources\"/></TPanel></Level>");
        screen_ = bed_.MakeScreen("Level");
    }

    // The panel and the screen's objects run for the seconds.
    void Run(ResourcePanelController& panel, float seconds) const {
        for (float passed = 0.0f; passed < seconds; passed += kFrameSeconds) {
            panel.Update(kFrameSeconds);
            screen_->GetObjects().Update(kFrameSeconds);
        }
    }
    kol::testing::Picture Draw() const {
        return bed_.Draw([&] { screen_->Render(); }, {0, 0, 0, 255});
    }

    testing::ShippedPanelBed bed_{KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::SoftwareDirect3D8};
    kol::RefCounterPtr<kol::TScreen> screen_;
};

// The first resource reached (its tick shown, its burst over), the second half
// way with its low bubbles rising, the third not begun.
TEST_F(ResourcePanelPictureTest, OneBarFullAndOneHalfFull) {
    GameStateAdventure& adventure = bed_.GetState().GetAdventure();
    adventure.StartLevel(0);
    adventure.SetResourceAmount(0, adventure.GetResourceAmount(0, true));
    adventure.SetResourceAmount(1, adventure.GetResourceAmount(1, true) / 2.0f);
    const auto panel = kol::MakeRef<ResourcePanelController>(*screen_, bed_.GetStatePtr());
    panel->ResetProgress();
    Run(*panel, 3.0f);
    ASSERT_TRUE(panel->IsDoneMarked(0));
    ASSERT_FLOAT_EQ(panel->GetShownFill(1), 0.5f);

    const kol::testing::Picture picture = Draw();
    ASSERT_EQ(picture.width, 1024);
    ASSERT_EQ(picture.height, 768);
    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/resource_panel.png",
                                         Crop(picture, kCropWidth, kCropHeight));
}

}  // namespace
}  // namespace Ombrion
