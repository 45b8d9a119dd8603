#pragma once

#include "game/modes/LevelRewardCounter.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {

// The adventure's current level as the reward counts it: its index, the
// timed or zen play, the time limits, the elapsed time and which resource
// goals were reached.
SolvedLevel ReadSolvedLevel(const GameStateAdventure& adventure);

// Starts the count of the adventure's solved main level and credits the
// whole reward to the adventure's bonus account at once. Nothing is started
// or credited while a minigame is active: false then.
bool CreditSolvedLevel(GameState& state, LevelRewardCounter& counter);

}  // namespace Ombrion
