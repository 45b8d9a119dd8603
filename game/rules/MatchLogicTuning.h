#pragma once

#include <cstdint>

namespace Ombrion {

// The match logic's tuning, which the caller reads from the settings document
// "project" under "project/Game/JokerCombo".
struct MatchLogicTuning {
    // "Joker1": cells a swap's matches must cover together to earn joker 401.
    int32_t jokerThreshold1 = 3;
    // "Joker2": cells they must cover to earn joker 402 instead.
    int32_t jokerThreshold2 = 4;
};

}  // namespace Ombrion
