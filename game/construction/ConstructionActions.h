#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/TScreen.h"
#include "game/construction/BuildingMap.h"
#include "game/construction/ChooseBuildingPanelController.h"
#include "game/construction/ConstructionTutorialQueue.h"
#include "game/state/GameState.h"
#include "game/ui/TrailEffects.h"

namespace Ombrion {

// The construction screen's actions on a building: build, upgrade and the
// blueprint a solved minigame wins. The buildings' state moves on (with the
// benefits, the stones and the next unlock), then the map, the chooser, the
// stone trail, the sounds and the tutorials show it; a build or an upgrade
// is logged as the usage event "Construction" and saved at once.
//
// The screen's object "StonesPE" (the balance's emitter, anywhere in its
// tree) is where the stone trails start; the trail copies the emitter
// "UseStone".
class ConstructionActions {
public:
    // The parts outlive the actions.
    ConstructionActions(kol::TScreen& screen, const kol::RefCounterPtr<GameState>& state,
                        ChooseBuildingPanelController& chooser, BuildingMap& map, TrailEffects& trails,
                        ConstructionTutorialQueue& tutorials);

    // A building whose blueprint is won and whose cost the stones cover is
    // built; false, and nothing changes, for any other. A normal building's
    // build unlocks the first locked normal building, with the tutorial
    // "howtoplay_map_unlock" pointing at its chooser entry.
    bool Build(int32_t index);
    // A built normal building whose upgrade the stones cover is completed;
    // false, and nothing changes, for any other. The last one unlocks the
    // super building.
    bool Upgrade(int32_t index);
    // The blueprint of a solved minigame goes to the building chosen for it
    // when it still waits for one. Answers that building, or -1. Saved with
    // the save that follows the minigame.
    int32_t GainBlueprint();

private:
    void ShowChange(int32_t index);
    void FlyStoneTrail(int32_t index);
    void ShowUnlock(int32_t index, const char* sound);
    void Finish(const char* action, int32_t index);
    void PlaySound(const std::string& event) const;

    kol::TScreen& screen_;
    kol::RefCounterPtr<GameState> state_;
    ChooseBuildingPanelController& chooser_;
    BuildingMap& map_;
    TrailEffects& trails_;
    ConstructionTutorialQueue& tutorials_;
};

}  // namespace Ombrion
