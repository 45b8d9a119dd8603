#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/base/RefCounter.h"
#include "game/rules/Field.h"
#include "game/state/GameState.h"

namespace Ombrion {

// A progress over the game's tuning, read from the settings, in which the
// level takes the place of every board the tournament plays (the adventure's
// level boards, which the tournament's levels go through in turn) and, with a
// time limit, every level of the tournament has that limit. The progress is
// the player's: the caller loads it from the player's profile once the
// engine runs, and its saves go there. The level is no minigame board. Throws
// what reading the game's tuning throws.
kol::RefCounterPtr<GameState> MakeTournamentProgress(const kol::RefCounterPtr<Field>& level,
                                                     std::optional<uint32_t> timeLimit);

}  // namespace Ombrion
