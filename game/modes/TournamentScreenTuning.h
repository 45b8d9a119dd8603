#pragma once

#include <cstdint>

#include "engine/core/resources/SettingsNode.h"

namespace Ombrion {

// The tournament screen's tuning from its properties: when removed symbols
// fly to their panels and how large, and when the later how-to-play popups
// follow the first.
struct TournamentScreenTuning {
    // Cells a removed symbol group needs before it starts a trail.
    int32_t minSymbolTrailCells = 0;
    int32_t minBonusTrailCells = 0;
    // A trail's zoom grows by this much per cell beyond the minimum...
    float trailExtraSymbolZoom = 0.5f;
    // ...up to these.
    float maxTrailZoom = 3.0f;
    float maxBonusTrailZoom = 2.0f;
    // Seconds of play after the first how-to-play popup before the second,
    // and after the second before the third.
    float delayTutorial2 = 10.0f;
    float delayTutorial3 = 15.0f;

    static TournamentScreenTuning Read(const kol::SettingsNode& properties) {
        TournamentScreenTuning tuning;
        tuning.minSymbolTrailCells = properties.GetInt("MinSymbolTrailCells", tuning.minSymbolTrailCells);
        tuning.minBonusTrailCells = properties.GetInt("MinBonusTrailCells", tuning.minBonusTrailCells);
        tuning.trailExtraSymbolZoom =
            properties.GetFloat("TrailExtraSymbolZoom", tuning.trailExtraSymbolZoom);
        tuning.maxTrailZoom = properties.GetFloat("MaxTrailZoom", tuning.maxTrailZoom);
        tuning.maxBonusTrailZoom = properties.GetFloat("MaxBonusTrailZoom", tuning.maxBonusTrailZoom);
        tuning.delayTutorial2 = properties.GetFloat("DelayTutorial2", tuning.delayTutorial2);
        tuning.delayTutorial3 = properties.GetFloat("DelayTutorial3", tuning.delayTutorial3);
        return tuning;
    }
};

}  // namespace Ombrion
