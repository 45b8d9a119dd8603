#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/ui/TParticleEmitter.h"
#include "game/modes/FreeplayGrid.h"

namespace Ombrion {

// A level that has become available since the chooser was last shown: its
// locked image plays through to its last frame after the delay, with a burst
// over the slot when it has one.
struct FreeplayUnlockEntry {
    int32_t level = 0;
    // Seconds before it starts.
    float delay = 0.0f;
    // The frame of the locked image's animation.
    float frame = 0.0f;
    // A copy of the screen's unlock burst, or null.
    kol::RefCounterPtr<kol::TParticleEmitter> emitter;
};

// Which unlocks to play and when, before the bursts are copied.
struct FreeplayUnlockPlan {
    int32_t level = 0;
    float delay = 0.0f;
    bool withBurst = false;
};

// The levels after shownLevel up to availableLevel (never past the grid's
// last level) whose column lies at most one column left of the first visible
// one; those in or right of it get a burst, and each burst starts startDelay
// after the one before.
std::vector<FreeplayUnlockPlan> PlanFreeplayUnlocks(int32_t shownLevel, int32_t availableLevel,
                                                    const FreeplayGrid& grid, int32_t position,
                                                    float startDelay);

}  // namespace Ombrion
