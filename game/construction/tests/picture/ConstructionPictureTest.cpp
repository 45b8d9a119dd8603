// The construction map drawn on the software device. After a change to the
// map or its views, look at the new pictures (KOL_UPDATE_GOLDEN=1 rewrites
// them) before committing them.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/Color.h"
#include "engine/core/base/testing/ReferencePicture.h"
#include "game/construction/ConstructionScreen.h"
#include "game/construction/tests/ConstructionScreenTestBed.h"
#include "game/state/BuildingsState.h"
#include "game/ui/testing/PictureProcess.h"

namespace Ombrion {
namespace {

using testing::BuildingViewTestBed;
using testing::ConstructionScreenTestBed;
using testing::DrawsInThisProcess;

constexpr kol::Color kClear{19, 26, 69, 255};

class ConstructionPictureTest : public ::testing::Test {
protected:
    void SetStates(int32_t first, int32_t second, int32_t third, int32_t super) const {
        map.SetBuildingState(0, first);
        map.SetBuildingState(1, second);
        map.SetBuildingState(2, third);
        map.SetBuildingState(3, super);
    }

    kol::testing::Picture DrawMap() const {
        return map.GetBed().Draw([&] { screen->Render(); }, kClear);
    }

    // The colour at the middle of building N's 40 x 40 pictures (index + 1).
    static kol::Color ColourOfBuilding(const kol::testing::Picture& picture, int32_t index, int dx = 20,
                                       int dy = 20) {
        const kol::FloatPoint place = BuildingViewTestBed::MapPosition(index);
        const uint8_t* pixel = picture.At(static_cast<int>(place.x) + dx, static_cast<int>(place.y) + dy);
        return {pixel[0], pixel[1], pixel[2], 255};
    }

    static std::string Reference(const std::string& name) {
        return std::string(KOL_TEST_DATA_DIR) + "/" + name + ".png";
    }

    ConstructionScreenTestBed map{kol::testing::TestRenderer::SoftwareDirect3D8};
    kol::RefCounterPtr<ConstructionScreen> screen;
};

// Building 1 complete (gold), 2 built, 3 with its blueprint won (nothing yet)
// and the super building complete (its built picture, no gold).
TEST_F(ConstructionPictureTest, EachStateOfTheBuildings) {
    if (!DrawsInThisProcess()) {
        return;
    }
    SetStates(Complete, Built, BlueprintWon, Complete);
    screen = map.MakeScreen();
    const kol::testing::Picture picture = DrawMap();
    ASSERT_EQ(picture.width, 800);
    EXPECT_EQ(ColourOfBuilding(picture, 0), testing::kGoldColor);
    EXPECT_EQ(ColourOfBuilding(picture, 1), testing::kBuiltColor);
    EXPECT_EQ(ColourOfBuilding(picture, 2), kClear);
    EXPECT_EQ(ColourOfBuilding(picture, 3), testing::kBuiltColor);
    kol::testing::ExpectReferencePicture(Reference("map_states"), picture);
}

// Locked and unlocked buildings show nothing; the built third one does.
TEST_F(ConstructionPictureTest, LockedAndUnlockedBuildingsShowNothing) {
    if (!DrawsInThisProcess()) {
        return;
    }
    SetStates(Locked, Unlocked, Built, Built);
    screen = map.MakeScreen();
    const kol::testing::Picture picture = DrawMap();
    EXPECT_EQ(ColourOfBuilding(picture, 0), kClear);
    EXPECT_EQ(ColourOfBuilding(picture, 1), kClear);
    EXPECT_EQ(ColourOfBuilding(picture, 2), testing::kBuiltColor);
    EXPECT_EQ(ColourOfBuilding(picture, 3), testing::kBuiltColor);
    kol::testing::ExpectReferencePicture(Reference("map_locked"), picture);
}

// Building 2 rising: 0.35 s into its six frames at 10 a second both its
// rising animation and the builder over it show frame 3; the built effect's
// sparks fly from the building's corner.
TEST_F(ConstructionPictureTest, ABuildingHalfBuilt) {
    if (!DrawsInThisProcess()) {
        return;
    }
    SetStates(Complete, Built, Locked, Locked);
    screen = map.MakeScreen();
    screen->SetBuildingState(Built, 1, true);
    ConstructionScreenTestBed::Advance(*screen, 0.35f);
    const BuildingView& view = *screen->GetBuildingViews()[1];
    ASSERT_TRUE(view.GetBuildingAnimation());
    ASSERT_EQ(view.GetBuildingAnimation()->GetCurrentFrame(), 3);
    ASSERT_EQ(view.GetBuilderAnimation()->GetCurrentFrame(), 3);
    const kol::testing::Picture picture = DrawMap();
    EXPECT_EQ(ColourOfBuilding(picture, 0), testing::kGoldColor);
    EXPECT_EQ(ColourOfBuilding(picture, 1, 30, 30), testing::RisingColor(3));
    EXPECT_EQ(ColourOfBuilding(picture, 1, 15, 15), testing::BuilderColor(3));
    kol::testing::ExpectReferencePicture(Reference("map_half_built"), picture);
}

// Building 1 may take its blueprint: one second into its highlight the glow,
// its built picture at 0.35, lies over the map, with the mouse-over sparks
// at its centre.
TEST_F(ConstructionPictureTest, AHighlightGlowsOverTheBuildingsPlace) {
    if (!DrawsInThisProcess()) {
        return;
    }
    SetStates(Unlocked, Built, Locked, Locked);
    screen = map.MakeScreen();
    screen->StartHighlight(0);
    for (int step = 0; step < 4; ++step) {
        ConstructionScreenTestBed::Advance(*screen, 0.25f);
    }
    ASSERT_FLOAT_EQ(screen->FindHighlight(0)->GetAlpha(), 0.35f);
    const kol::testing::Picture picture = DrawMap();
    const kol::Color glow = ColourOfBuilding(picture, 0, 5, 35);
    const auto blend = [](uint8_t over, uint8_t under) { return 0.35f * over + 0.65f * under; };
    EXPECT_NEAR(glow.red, blend(testing::kBuiltColor.red, kClear.red), 1.0f);
    EXPECT_NEAR(glow.green, blend(testing::kBuiltColor.green, kClear.green), 1.0f);
    EXPECT_NEAR(glow.blue, blend(testing::kBuiltColor.blue, kClear.blue), 1.0f);
    EXPECT_EQ(ColourOfBuilding(picture, 1), testing::kBuiltColor);
    kol::testing::ExpectReferencePicture(Reference("map_highlight"), picture);
}

// Zoomed fully onto building 2 at (200, 200): the 400 x 300 view from
// (0, 50) fills the 800 x 600 window twice as large.
TEST_F(ConstructionPictureTest, ZoomedOntoABuilding) {
    if (!DrawsInThisProcess()) {
        return;
    }
    SetStates(Complete, Built, Built, Complete);
    screen = map.MakeScreen();
    screen->Select(1);
    for (int step = 0; step < 300; ++step) {
        ConstructionScreenTestBed::Advance(*screen, 0.01f);
    }
    ASSERT_EQ(screen->GetViewAnimator().GetProgress(), 1.0f);
    const kol::testing::Picture picture = DrawMap();
    const auto at = [&](int x, int y) {
        const uint8_t* pixel = picture.At(x, y);
        return kol::Color{pixel[0], pixel[1], pixel[2], 255};
    };
    // Building 2 from (200, 200) to (240, 240) in the world.
    EXPECT_EQ(at(400 + 2, 300 + 2), testing::kBuiltColor);
    EXPECT_EQ(at(400 + 78, 300 + 78), testing::kBuiltColor);
    EXPECT_EQ(at(400 + 82, 300 + 40), kClear);
    // Building 1 from (100, 150) to (140, 190).
    EXPECT_EQ(at(200 + 40, 200 + 40), testing::kGoldColor);
    kol::testing::ExpectReferencePicture(Reference("map_zoomed"), picture);
}

}  // namespace
}  // namespace Ombrion
