// The shipped city drawn on the software device and compared byte for byte
// with the reference in tests/data. After a change to the layouts or the art
// on purpose, rewrite it, look at it, and commit it with the change:
//
//   KOL_UPDATE_GOLDEN=1 build/check/game/construction/ombrion_construction_picture_tests
//   --gtest_filter='ShippedCity*'
#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/testing/ReferencePicture.h"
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

class ShippedCityPictureTest : public testing::ShippedCityTestBed {
protected:
    ShippedCityPictureTest() : ShippedCityTestBed(kol::testing::TestRenderer::SoftwareDirect3D8) {}
};

// The city with its buildings in every look (locked, blueprint, built, in
// gold, the palace complete), the controls over it with building 4 selected:
// its description, its upgrade panel and the chooser with its marks.
TEST_F(ShippedCityPictureTest, TheCityAndItsControls) {
    if (!testing::DrawsInThisProcess()) {
        return;
    }
    bed.GetState().GetBuildings().ApplyStates("4,4,3,3,2,1,4", "", "");
    bed.GetState().GetAdventure().SetStonesCount(3);
    MakeViews();
    for (const kol::RefCounterPtr<BuildingView>& view : views) {
        view->SetState(bed.GetState().GetBuildings().GetBuilding(view->GetIndex()).state, false);
    }
    chooser = kol::MakeRef<ChooseBuildingPanelController>(*controls, bed.GetStatePtr());
    chooser->Layout();
    chooser->Select(3);
    panels = kol::MakeRef<AdditionalPanelController>(*controls, bed.GetStatePtr(), actions);
    panels->ShowFor(3, Built);
    Find<kol::TText>(*controls, "BuildingName")->SetText("project/Buildings/building4/Name");
    Find<kol::TText>(*controls, "Description")->SetText("project/Buildings/building4/Description");
    Find<kol::TText>(*controls, "BalanceText")->ShowText("3");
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
    const kol::testing::Picture picture = bed.Draw([&] {
        map->Render();
        for (const kol::RefCounterPtr<BuildingView>& view : views) {
            view->Draw();
        }
        controls->Render();
        chooser->Draw();
    });
    kol::testing::ExpectReferencePicture(std::string(KOL_TEST_DATA_DIR) + "/shipped_city.png", picture);
}

}  // namespace
}  // namespace Ombrion
