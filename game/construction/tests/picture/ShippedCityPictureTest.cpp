// The shipped city drawn on the software device and compared byte for byte
// with the reference in tests/data. After a change to the layouts or the art
// on purpose, rewrite it, look at it, and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/construction/ombrion_construction_picture_tests
//   --gtest_filter='ShippedCity*'
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/base/testing/ReferencePicture.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/graphics/Graphic.h"
#include "engine/ui/TText.h"
#include "game/construction/tests/ShippedCityTestBed.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameStateAdventure.h"
#include "game/ui/testing/PictureProcess.h"

namespace Ombrion {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The alpha components of a panel's graphic, of which its animations set one.
constexpr int kAlphaComponents = 5;

// The city with its buildings in every look (locked, blueprint, built, in
// gold, the palace complete) and the controls over it with one building
// selected: its description, its side panel and the chooser with its marks.
class ShippedCityPictureTest : public testing::ShippedCityTestBed {
protected:
    ShippedCityPictureTest() : ShippedCityTestBed(kol::testing::TestRenderer::SoftwareDirect3D8) {}

    kol::testing::Picture DrawCity(int32_t stones, int32_t selected) {
        bed.GetState().GetBuildings().ApplyStates("4,4,3,3,2,1,4", "", "");
        bed.GetState().GetAdventure().SetStonesCount(stones);
        MakeViews();
        for (const kol::RefCounterPtr<BuildingView>& view : views) {
            view->SetState(bed.GetState().GetBuildings().GetBuilding(view->GetIndex()).state, false);
        }
        chooser = kol::MakeRef<ChooseBuildingPanelController>(*controls, bed.GetStatePtr());
        chooser->Layout();
        chooser->Select(selected);
        panels = kol::MakeRef<AdditionalPanelController>(*controls, bed.GetStatePtr(), actions);
        panels->ShowFor(selected, bed.GetState().GetBuildings().GetBuilding(selected).state);
        const std::string texts = "project/Buildings/building" + std::to_string(selected + 1);
        Find<kol::TText>(*controls, "BuildingName")->SetText(texts + "/Name");
        Find<kol::TText>(*controls, "Description")->SetText(texts + "/Description");
        Find<kol::TText>(*controls, "BalanceText")->ShowText(std::to_string(stones));
        for (int frame = 0; frame < 30; ++frame) {
            map->Update();
            controls->Update();
            chooser->Update(kFrame);
        }
        // As the side panel stands once its show animation has ended: the test's
        // clock does not run it on.
        auto& sidePanel = dynamic_cast<kol::CapableGraphic&>(*panels->GetPanel()->GetGraphic());
        for (int component = 0; component < kAlphaComponents; ++component) {
            sidePanel.SetAlpha(1.0f, component);
        }
        return bed.Draw([&] {
            map->Render();
            for (const kol::RefCounterPtr<BuildingView>& view : views) {
                view->Draw();
            }
            controls->Render();
            chooser->Draw();
        });
    }
};

// Building 4 selected, its upgrade paid by the stones.
TEST_F(ShippedCityPictureTest, TheCityAndItsControls) {
    if (!testing::DrawsInThisProcess()) {
        return;
    }
    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/shipped_city.png",
                                         DrawCity(3, 3));
}

// Building 5 selected with its blueprint won, and too few stones to build it:
// the build panel with its greyed button and its cost in red.
TEST_F(ShippedCityPictureTest, TheBuildPanelShortOfStones) {
    if (!testing::DrawsInThisProcess()) {
        return;
    }
    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/shipped_build_panel.png",
                                         DrawCity(1, 4));
}

// In German: building 6 selected, its blueprint still to be won, beside the
// play button; both captions lie within their buttons.
TEST_F(ShippedCityPictureTest, TheBlueprintPanelInGerman) {
    if (!testing::DrawsInThisProcess()) {
        return;
    }
    kol::ResourceLoader::GetInstance()->SetLanguageId("DE");
    map = MakeScreen("project/Screens/Construction");
    controls = MakeScreen("project/Screens/ConstructionUI");
    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/shipped_blueprint_panel_de.png",
                                         DrawCity(1, 5));
}

}  // namespace
}  // namespace Ombrion
