// The city's map and controls made from the shipped layouts, art, effects and
// texts through the classes that read them: every building placed apart and
// clear of the controls, each look and frame of every building view, the
// chooser's entries and every side panel with its icons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/TImage.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TPanel.h"
#include "game/construction/FrameAnimation.h"
#include "game/construction/tests/ShippedCityTestBed.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {
namespace {

using ShippedConstructionTest = testing::ShippedCityTestBed;
using testing::SizeOf;

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kTick = "gfx/construction/tick";
// The size of the shipped screens' world.
constexpr float kWorldWidth = 1024.0f;
constexpr float kWorldHeight = 768.0f;

bool Overlap(const kol::FloatRect& a, const kol::FloatRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(ShippedConstructionTest, TheTuningHasSixBuildingsAndThePalace) {
    EXPECT_EQ(bed.GetState().GetBuildings().GetBuildingsCount(), 6);
    EXPECT_EQ(BuildingCount(), 7);
}

// A press picks the nearest building within the threshold: two places closer
// than it would hide one building behind the other. Each building stands on
// the map, right of the chooser strip and clear of the balance and the menu.
TEST_F(ShippedConstructionTest, EveryBuildingStandsApartAndClearOfTheControls) {
    MakeViews();
    const float threshold = map->GetPropertiesNode()->GetFloat("SelectionThreshold", 0.0f);
    EXPECT_FLOAT_EQ(threshold, 100.0f);
    const kol::FloatRect chooserStrip = BoundsOf("DisplaySelection");
    const kol::FloatRect balance = BoundsOf("ResourceAmountPanel");
    const kol::FloatRect menu = BoundsOf("MenuPanel");
    for (const kol::RefCounterPtr<BuildingView>& view : views) {
        SCOPED_TRACE("building " + std::to_string(view->GetIndex() + 1));
        view->SetBuilt(true);
        const kol::FloatRect bounds = view->GetBuiltImage()->GetImageSprite().GetBounds(true);
        EXPECT_GE(bounds.left, chooserStrip.right);
        EXPECT_GE(bounds.top, 0.0f);
        EXPECT_LE(bounds.right, kWorldWidth);
        EXPECT_LE(bounds.bottom, kWorldHeight);
        EXPECT_FALSE(Overlap(bounds, balance));
        EXPECT_FALSE(Overlap(bounds, menu));
        for (const kol::RefCounterPtr<BuildingView>& other : views) {
            if (other->GetIndex() > view->GetIndex()) {
                const kol::FloatPoint a = view->GetMapPosition();
                const kol::FloatPoint b = other->GetMapPosition();
                EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), threshold) << "and " << other->GetIndex() + 1;
            }
        }
    }
}

// Every building's built and gold images, its six rising frames and the
// builder's six frames load, each of its building's size; the palace is the
// largest and has no gold look.
TEST_F(ShippedConstructionTest, EveryBuildingViewShowsEachLookAndFrame) {
    MakeViews();
    for (const kol::RefCounterPtr<BuildingView>& view : views) {
        SCOPED_TRACE("building " + std::to_string(view->GetIndex() + 1));
        const kol::FloatPoint size =
            view->IsSuper() ? kol::FloatPoint{230.0f, 190.0f} : kol::FloatPoint{160.0f, 140.0f};
        view->SetState(Built, false);
        ASSERT_TRUE(view->GetBuiltImage());
        EXPECT_EQ(SizeOf(*view->GetBuiltImage()), size);
        view->SetState(Complete, false);
        if (view->IsSuper()) {
            EXPECT_FALSE(view->GetGoldImage());
        } else {
            ASSERT_TRUE(view->GetGoldImage());
            EXPECT_EQ(SizeOf(*view->GetGoldImage()), size);
        }
        view->SetBuildingAnimation(true);
        view->StartConstruction();
        const kol::RefCounterPtr<FrameAnimation> rising = view->GetBuildingAnimation();
        const kol::RefCounterPtr<FrameAnimation> builder = view->GetBuilderAnimation();
        ASSERT_TRUE(rising && builder);
        EXPECT_EQ(rising->GetFrameCount(), 6);
        EXPECT_EQ(builder->GetFrameCount(), 6);
        std::vector<int32_t> risingFrames;
        while (!rising->IsFinished()) {
            rising->Update(kFrame);
            builder->Update(kFrame);
            if (rising->GetCurrentImage() &&
                (risingFrames.empty() || risingFrames.back() != rising->GetCurrentFrame())) {
                risingFrames.push_back(rising->GetCurrentFrame());
                EXPECT_EQ(SizeOf(*rising->GetCurrentImage()), size);
            }
        }
        EXPECT_EQ(risingFrames, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
        while (!builder->IsFinished()) {
            builder->Update(kFrame);
        }
        ASSERT_TRUE(builder->GetCurrentImage());
        EXPECT_EQ(SizeOf(*builder->GetCurrentImage()), (kol::FloatPoint{64.0f, 64.0f}));
        EXPECT_TRUE(view->GetBuiltEffect());
    }
}

// One entry per building, five in view between the scroll buttons, each of
// a thumbnail of 100 x 100 in its look: the blueprint for a normal building
// and the palace, the gold look for a normal one only.
TEST_F(ShippedConstructionTest, TheChooserHoldsEveryBuildingInItsLook) {
    bed.GetState().GetBuildings().ApplyStates("4,3,2,1,0,0,0", "", "");
    chooser = kol::MakeRef<ChooseBuildingPanelController>(*controls, bed.GetStatePtr());
    chooser->Layout();
    ASSERT_EQ(chooser->GetEntryCount(), 7);
    EXPECT_EQ(chooser->GetScroll().GetShownCount(), 5);
    // (768 - 40 - 40 - 5 x 100) / 6 between the buttons' 40 pixels.
    EXPECT_NEAR(chooser->GetGap(), 188.0f / 6.0f, 0.01f);
    const int32_t rules[] = {4, 3, 2, 1, 0, 0, 0};
    for (int32_t index = 0; index < chooser->GetEntryCount(); ++index) {
        SCOPED_TRACE("entry " + std::to_string(index));
        const ChooseBuildingPanelController::Entry& entry = chooser->GetEntry(index);
        EXPECT_EQ(SizeOf(*entry.normal), (kol::FloatPoint{100.0f, 100.0f}));
        EXPECT_EQ(SizeOf(*entry.blueprint), (kol::FloatPoint{100.0f, 100.0f}));
        EXPECT_EQ(SizeOf(*entry.done), (kol::FloatPoint{100.0f, 100.0f}));
        EXPECT_EQ(entry.drawRule, rules[index]);
    }
    EXPECT_NE(chooser->GetEntry(0).done->GetPicture().source,
              chooser->GetEntry(0).normal->GetPicture().source);
    EXPECT_EQ(chooser->GetEntry(6).done->GetPicture().source,
              chooser->GetEntry(6).normal->GetPicture().source);
}

// The side panel of each state, filled for a building of each benefit: its
// icons are the shipped pictures the benefit names.
TEST_F(ShippedConstructionTest, EverySidePanelShowsItsBenefitIcons) {
    struct Case {
        int32_t building;
        int32_t state;
        const char* panel;
        std::vector<std::string> icons;
    };
    const std::string icon = "gfx/construction/benefit_";
    const Case cases[] = {
        {0, Unlocked, "BlueprintPanel", {}},
        {0, BlueprintWon, "BuildPanel", {icon + "tool1"}},
        {1, Built, "UpgradePanel", {icon + "tool2_timed", icon + "tool2_timed_upgrade"}},
        {2, BlueprintWon, "BuildPanel", {icon + "coin"}},
        {3, Complete, "DonePanel", {icon + "tool3_upgrade"}},
        {6, BlueprintWon, "BuildPanel", {icon + "building7"}},
        {6, Complete, "DonePanel", {icon + "building7"}},
    };
    bed.GetState().GetAdventure().SetTimedMode(true);
    panels = kol::MakeRef<AdditionalPanelController>(*controls, bed.GetStatePtr(), actions);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.panel) + " of building " + std::to_string(c.building + 1));
        bed.GetState().GetBuildings().GetBuilding(c.building).state = c.state;
        panels->ShowFor(c.building, c.state);
        ASSERT_TRUE(panels->GetPanel());
        EXPECT_EQ(panels->GetPanel()->GetSettings()->GetName(), c.panel);
        std::vector<std::string> shown;
        bool ticked = false;
        for (const kol::RefCounterPtr<kol::TObjectBase>& object :
             panels->GetPanel()->GetChildList().GetObjects()) {
            const auto* image = dynamic_cast<const kol::TImage*>(object.Get());
            if (image != nullptr && image->GetPicture().source.starts_with(icon)) {
                shown.push_back(image->GetPicture().source);
                EXPECT_GT(SizeOf(*image).x, 0.0f);
                EXPECT_FALSE(ticked) << "the tick lies under an icon";
            }
            ticked = ticked || (image != nullptr && image->GetPicture().source == kTick);
        }
        EXPECT_EQ(shown, c.icons);
        // The upgrade and done panels tick the benefit the building gives already.
        EXPECT_EQ(ticked, c.state >= Built);
        panels->DropPanel();
    }
}

}  // namespace
}  // namespace Ombrion
