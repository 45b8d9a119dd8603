#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/base/RefCounter.h"
#include "game/rules/Field.h"
#include "game/state/GameState.h"

namespace Ombrion {

// How kolboard plays a level in the adventure.
struct AdventurePlay {
    bool zen = false;
    // Seconds in place of the time limit that the tuning gives the first level.
    std::optional<uint32_t> timeLimit;
    // Every tool at level 1 and this balance in the bonus account.
    std::optional<uint32_t> toolBalance;
};

// A new player's progress over the game's tuning, read from the settings, in
// which the level takes the place of the adventure's first level and, with a
// time limit, the tuning's level time gives the first level that limit; the
// adventure stands at that level, timed or zen as asked, on a board whose
// symbols the seed picks through the engine's generator, which it seeds. The
// progress is kept out of the player's profile. The level is a board of the
// adventure, no minigame board. Throws what reading the game's tuning throws.
kol::RefCounterPtr<GameState> MakeAdventureProgress(const kol::RefCounterPtr<Field>& level,
                                                    const AdventurePlay& play, uint32_t seed);

}  // namespace Ombrion
