#include "game/modes/FreeplayUnlocks.h"

#include <algorithm>

namespace Ombrion {

// A saved level beyond the levels there are unlocks only the levels there
// are: the list never grows with a damaged number.
std::vector<FreeplayUnlockPlan> PlanFreeplayUnlocks(int32_t shownLevel, int32_t availableLevel,
                                                    const FreeplayGrid& grid, int32_t position,
                                                    float startDelay) {
    std::vector<FreeplayUnlockPlan> plans;
    const int32_t first = std::max(shownLevel, -1) + 1;
    const int32_t last = std::min(availableLevel, grid.GetLevelCount() - 1);
    float delay = 0.0f;
    for (int32_t level = first; level <= last; ++level) {
        const int32_t column = grid.GetColumnOf(level);
        if (position - column > 1) {
            continue;
        }
        FreeplayUnlockPlan plan{level, delay, column >= position};
        if (plan.withBurst) {
            delay += startDelay;
        }
        plans.push_back(plan);
    }
    return plans;
}

}  // namespace Ombrion
