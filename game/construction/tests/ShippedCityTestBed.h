/*
 * Test fixture that builds game state from the shipped tuning in a ShippedPanelBed and makes two
 * active screens over it: the map and the controls. Tests fill in the building views, the chooser
 * and the side-panel controller over those screens. The destructor drops all of them before the
 * screens. Helpers find objects by name anywhere in a screen and read a panel's bounds.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TPanel.h"
#include "game/construction/AdditionalPanelController.h"
#include "game/construction/BuildingView.h"
#include "game/construction/ChooseBuildingPanelController.h"
#include "game/construction/tests/SidePanelsTestBed.h"
#include "game/state/BuildingsState.h"
#include "game/state/GameStateTuning.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace Ombrion::testing {

// The size of the image as drawn.
inline kol::FloatPoint SizeOf(const kol::TImage& image) {
    // Width and height are the differences between the opposite edges of the sprite's bounds
    // rectangle.
    const kol::FloatRect bounds = image.GetImageSprite().GetBounds(true);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// The city's map "project/Screens/Construction" and controls
// "project/Screens/ConstructionUI" made from the data the build lays out
// beside the game, with the shipped tuning: six buildings and the palace. The
// tests make the building views, the chooser and the side panels over them.
class ShippedCityTestBed : public ::testing::Test {
protected:
    explicit ShippedCityTestBed(kol::testing::TestRenderer renderer = kol::testing::TestRenderer::Recording)
        : bed(KOL_SHIPPED_DATA_ROOT, renderer) {
        kol::ProgressInfo progress;
        bed.MakeState(ReadGameStateTuning(progress));
        map = MakeScreen("project/Screens/Construction");
        controls = MakeScreen("project/Screens/ConstructionUI");
    }
    // Views, side panels and chooser are released first, then controls and map, the screens those
    // objects were made over.
    ~ShippedCityTestBed() override {
        views.clear();
        panels.Reset();
        chooser.Reset();
        controls.Reset();
        map.Reset();
    }

    kol::RefCounterPtr<kol::TScreen> MakeScreen(const std::string& layout) const {
        // The layout is looked up as a plain screen description and built with the bed's context.
        auto screen = kol::MakeRef<kol::TScreen>(
            bed.GetContextPtr(), kol::ScreenDescription::Find(layout, kol::ScreenKind::Screen, nullptr),
            kol::ProgressInfo());
        screen->SetActive(true);
        return screen;
    }

    int32_t BuildingCount() const {
        const BuildingsState& buildings = bed.GetState().GetBuildings();
        // Ordinary and super buildings are counted together, so views get indices 0 to count - 1
        // across both kinds.
        return buildings.GetBuildingsCount() + buildings.GetSuperBuildingsCount();
    }

    void MakeViews() {
        // Each call appends a full set of views, so calling it twice leaves two views per
        // building.
        for (int32_t index = 0; index < BuildingCount(); ++index) {
            views.push_back(kol::MakeRef<BuildingView>(*map, bed.GetStatePtr(), index));
        }
    }

    template <typename T>
    kol::RefCounterPtr<T> Find(kol::TScreen& screen, const std::string& name) const {
        kol::RefCounterPtr<T> object;
        // A miss only records a test failure naming the object; the returned pointer then stays
        // empty.
        EXPECT_TRUE(screen.GetObjects().FindObjectRecursive(name, object)) << name;
        return object;
    }

    kol::FloatRect BoundsOf(const std::string& panel) const {
        return Find<kol::TPanel>(*controls, panel)->GetGraphic()->GetBounds(true);
    }

    ShippedPanelBed bed;
    kol::RefCounterPtr<kol::TScreen> map;
    kol::RefCounterPtr<kol::TScreen> controls;
    std::vector<kol::RefCounterPtr<BuildingView>> views;
    kol::RefCounterPtr<ChooseBuildingPanelController> chooser;
    RecordedBuildingActions actions;
    kol::RefCounterPtr<AdditionalPanelController> panels;
};

}  // namespace Ombrion::testing
