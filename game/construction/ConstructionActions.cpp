/*
 * Carries out building, upgrading and blueprint gains on the buildings' state, then shows each
 * outcome on the screen. Build and Upgrade share one path. The state change comes first and
 * returns early when refused. ShowChange then sets the map state, marks the building pending and
 * flies a stone trail to it. An optional ShowUnlock follows, and Finish logs, saves and refreshes
 * the chooser. Every call goes through references taken at construction.
 */
#include "game/construction/ConstructionActions.h"

#include <vector>

#include "engine/core/app/ApplicationStatistics.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/platform/WorldProjection.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/state/BuildingsState.h"
#include "game/state/TutorialIds.h"
#include "game/ui/TrailSpec.h"

namespace Ombrion {

ConstructionActions::ConstructionActions(kol::TScreen& screen, const kol::RefCounterPtr<GameState>& state,
                                         ChooseBuildingPanelController& chooser, BuildingMap& map,
                                         TrailEffects& trails, ConstructionTutorialQueue& tutorials)
    : screen_(screen), state_(state), chooser_(chooser), map_(map), trails_(trails), tutorials_(tutorials) {}

bool ConstructionActions::Build(int32_t index) {
    // Starts at -1, so no unlock is shown below unless the state's call reports another index
    // through the pointer.
    int32_t unlocked = -1;
    if (!state_->GetBuildings().Build(index, &unlocked)) {
        // A refused build touches neither the map, the chooser, the log nor the save.
        return false;
    }
    ShowChange(index);
    if (unlocked != -1) {
        ShowUnlock(unlocked, "buildingside_unlock");
        const ChooserAnchor anchor = chooser_.GetAnchor(unlocked);
        // Only a build queues this tutorial: the arrow direction comes from the anchor's dx and
        // dy, it points at the entry's chooser point, it has no offset and is not forced.
        tutorials_.Queue({kMapUnlockTutorial, {anchor.dx, anchor.dy}, anchor.point, {}, false});
    }
    Finish("Build", index);
    return true;
}

bool ConstructionActions::Upgrade(int32_t index) {
    int32_t unlocked = -1;
    if (!state_->GetBuildings().Upgrade(index, &unlocked)) {
        return false;
    }
    // The upgrade sound plays before the change is shown; a build plays a sound here only when it
    // unlocks something.
    PlaySound("construction_upgrade");
    ShowChange(index);
    if (unlocked != -1) {
        ShowUnlock(unlocked, "buildingside_lastbuilding_unlock");
    }
    Finish("Upgrade", index);
    return true;
}

int32_t ConstructionActions::GainBlueprint() {
    const int32_t index = state_->GetBuildings().GainChosenBlueprint();
    if (index != -1) {
        // The chooser is refreshed only when a blueprint was actually gained; nothing is saved
        // here.
        chooser_.Refresh();
    }
    return index;
}

// The building's new state on the map, awaited there, and the stones flying to it.
void ConstructionActions::ShowChange(int32_t index) {
    // The last argument asks for the animated change, which is why the building is then made
    // pending so its end can be reported.
    map_.SetBuildingState(state_->GetBuildings().GetBuilding(index).state, index, true);
    map_.AddPending(index);
    FlyStoneTrail(index);
}

void ConstructionActions::FlyStoneTrail(int32_t index) {
    const auto stones =
        kol::FindRequiredObjectRecursive<kol::TParticleEmitter>(screen_.GetObjects(), "StonesPE");
    const kol::FloatRect bounds = stones->GetGraphic()->GetBounds(true);
    // The trail starts at the middle of the emitter's bounds; for example left 10, right 30, top
    // 0, bottom 20 gives (20, 10).
    const kol::FloatPoint start{(bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f};
    const kol::FloatPoint onWindow = map_.GetBuildingWindowPosition(index);
    const kol::WorldMapping mapping =
        screen_.GetWorldProjection()->GetMapping(*screen_.GetContext().GetWindow());
    // The window position is truncated to whole pixels and mapped back through this screen's
    // projection, so the trail ends over the building even when the map's own projection is
    // zoomed.
    const kol::FloatPoint target =
        kol::MapWindowToWorld({static_cast<int32_t>(onWindow.x), static_cast<int32_t>(onWindow.y)}, mapping);
    trails_.Start(start, target, TrailSpec("UseStone", 1.0f, "", ""));
}

void ConstructionActions::ShowUnlock(int32_t index, const char* sound) {
    PlaySound(sound);
    chooser_.UnlockEntry(index);
}

// Every chooser entry shows the stones left; the progress is saved at once.
void ConstructionActions::Finish(const char* action, int32_t index) {
    // The logged number is one-based, so building 0 is logged as "1".
    kol::LogStatisticsEvent("Construction", {action, std::to_string(index + 1)});
    state_->SaveToProfile();
    chooser_.Refresh();
}

void ConstructionActions::PlaySound(const std::string& event) const {
    screen_.GetContext().GetSoundEngine().Play(event);
}

}  // namespace Ombrion
