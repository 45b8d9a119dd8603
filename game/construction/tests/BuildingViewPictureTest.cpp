/*
 * Draws building 1's view on the software renderer in each state and reads three pixels back: one
 * inside the building's 40 x 40 pictures, one inside the builder's 20 x 20 corner and one just
 * outside both. Each pixel is compared with the colour the test bed filled that picture with. Each
 * case sets the building's state first and then makes a fresh view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "game/construction/BuildingView.h"
#include "game/construction/tests/BuildingViewTestBed.h"

namespace Ombrion {
namespace {

using kol::MakeRef;
using kol::RefCounterPtr;

// The colour the picture is cleared to. A pixel still in this colour was not drawn, as for the
// locked and blueprint-won buildings.
const kol::Color kClear{19, 26, 69, 255};

bool HasColor(const kol::testing::Picture& picture, int x, int y, const kol::Color& color) {
    const uint8_t* pixel = picture.At(x, y);
    // Compares red, green and blue only. Alpha is never checked.
    return pixel[0] == color.red && pixel[1] == color.green && pixel[2] == color.blue;
}

// Building 1 of the map stands at (100, 150) on the software device: the
// building's pictures cover 40 x 40 pixels there, the builder's the top-left
// 20 x 20 of them.
TEST(BuildingViewPictureTest, EachStateDrawsItsPictures) {
    struct Case {
        const char* name;
        int32_t state;
        bool animate;
        kol::Color building;
        kol::Color builderCorner;
    };
    // Update(0.05) leaves the 10-frames-a-second animations at frame 0, so the construction cases
    // expect frame 0's colours. An upgrade keeps the built image under the builder.
    const std::vector<Case> cases = {
        {"locked", Locked, false, kClear, kClear},
        {"blueprint won", BlueprintWon, false, kClear, kClear},
        {"built", Built, false, testing::kBuiltColor, testing::kBuiltColor},
        {"complete", Complete, false, testing::kGoldColor, testing::kGoldColor},
        {"being built", Built, true, testing::RisingColor(0), testing::BuilderColor(0)},
        {"being upgraded", Complete, true, testing::kBuiltColor, testing::BuilderColor(0)},
    };
    const testing::BuildingViewTestBed map(kol::testing::TestRenderer::SoftwareDirect3D8);
    const kol::FloatPoint place = testing::BuildingViewTestBed::MapPosition(0);
    const int left = static_cast<int>(place.x);
    const int top = static_cast<int>(place.y);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        map.SetBuildingState(0, c.state);
        const auto view = MakeRef<BuildingView>(map.GetScreen(), map.GetBed().GetStatePtr(), 0);
        view->SetState(c.state, c.animate);
        view->Update(0.05f);
        // The built effect's sparks start at the top-left corner: the builder
        // is looked at inside, away from them.
        const kol::testing::Picture picture = map.GetBed().Draw([&] { view->Draw(); }, kClear);
        // Guards the reads below, which reach x = 145 of the 800-pixel-wide window.
        ASSERT_EQ(picture.width, 800);
        EXPECT_TRUE(HasColor(picture, left + 30, top + 30, c.building));
        EXPECT_TRUE(HasColor(picture, left + 15, top + 15, c.builderCorner));
        // (145, 195) is 5 pixels past the 40 x 40 pictures, so it must keep the clear colour.
        EXPECT_TRUE(HasColor(picture, left + 45, top + 45, kClear));
    }
}

}  // namespace
}  // namespace Ombrion
