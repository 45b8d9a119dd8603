#pragma once

#include <cstdint>

#include "engine/core/resources/SettingsNode.h"

namespace Ombrion {

// The match logic's tuning, read from the settings document "project" under
// "project/Game/JokerCombo".
struct MatchLogicTuning {
    // "Joker1": cells a swap's matches must cover together to earn joker 401.
    int32_t jokerThreshold1 = 3;
    // "Joker2": cells they must cover to earn joker 402 instead.
    int32_t jokerThreshold2 = 4;
};

// The tuning from the settings node "project/Game/JokerCombo"; a missing value
// keeps its default.
MatchLogicTuning ReadMatchLogicTuning(const kol::SettingsNode& jokerCombo);
MatchLogicTuning ReadMatchLogicTuning();

}  // namespace Ombrion
