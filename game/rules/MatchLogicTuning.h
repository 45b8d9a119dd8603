#pragma once

#include <cstdint>

#include "engine/core/resources/SettingsNode.h"

namespace Ombrion {

// The match logic's tuning, read from the settings document "project" under
// "project/Game/JokerCombo". It has no default: a logic's thresholds come from
// the settings or from its caller, never unnoticed from the built-in values.
struct MatchLogicTuning {
    // The thresholds where the settings name none.
    static constexpr int32_t kDefaultJokerThreshold1 = 3;
    static constexpr int32_t kDefaultJokerThreshold2 = 4;

    constexpr MatchLogicTuning(int32_t threshold1, int32_t threshold2)
        : jokerThreshold1(threshold1), jokerThreshold2(threshold2) {}

    // "Joker1": cells a swap's matches must cover together to earn joker 401.
    int32_t jokerThreshold1;
    // "Joker2": cells they must cover to earn joker 402 instead.
    int32_t jokerThreshold2;
};

// The tuning from the settings node "project/Game/JokerCombo"; a missing value
// keeps its default.
MatchLogicTuning ReadMatchLogicTuning(const kol::SettingsNode& jokerCombo);
// The same from the resource loader's settings.
MatchLogicTuning ReadMatchLogicTuning();

}  // namespace Ombrion
