#pragma once

#include <cstdint>

#include "engine/core/resources/SettingsNode.h"

namespace Ombrion {

// The adventure screen's tuning from its properties: when removed symbols fly
// to their panels and how large, from which level the jokers come, and when
// the remaining tiles are highlighted.
struct AdventureScreenTuning {
    // Cells a removed symbol group needs before it starts a trail.
    int32_t minSymbolTrailCells = 0;
    int32_t minigameMinSymbolTrailCells = 0;
    int32_t minBonusTrailCells = 0;
    // A trail's zoom grows by this much per cell beyond the minimum...
    float trailExtraSymbolZoom = 0.5f;
    // ...up to these.
    float maxTrailZoom = 3.0f;
    float maxBonusTrailZoom = 2.0f;
    // The level numbers (from 1) from which the jokers 401 and 402 may appear.
    int32_t minJoker1Level = 1;
    int32_t minJoker2Level = 1;
    // Tiles left at which the remaining ones are highlighted.
    int32_t nearlySolvedCells = 5;

    static AdventureScreenTuning Read(const kol::SettingsNode& properties) {
        AdventureScreenTuning tuning;
        tuning.minSymbolTrailCells = properties.GetInt("MinSymbolTrailCells", tuning.minSymbolTrailCells);
        tuning.minigameMinSymbolTrailCells =
            properties.GetInt("MinigameMinSymbolTrailCells", tuning.minigameMinSymbolTrailCells);
        tuning.minBonusTrailCells = properties.GetInt("MinBonusTrailCells", tuning.minBonusTrailCells);
        tuning.trailExtraSymbolZoom =
            properties.GetFloat("TrailExtraSymbolZoom", tuning.trailExtraSymbolZoom);
        tuning.maxTrailZoom = properties.GetFloat("MaxTrailZoom", tuning.maxTrailZoom);
        tuning.maxBonusTrailZoom = properties.GetFloat("MaxBonusTrailZoom", tuning.maxBonusTrailZoom);
        tuning.minJoker1Level = properties.GetInt("MinJoker1Level", tuning.minJoker1Level);
        tuning.minJoker2Level = properties.GetInt("MinJoker2Level", tuning.minJoker2Level);
        tuning.nearlySolvedCells = properties.GetInt("NearlySolvedCells", tuning.nearlySolvedCells);
        return tuning;
    }
};

}  // namespace Ombrion
