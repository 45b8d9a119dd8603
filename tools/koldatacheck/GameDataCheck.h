#pragma once

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// Checks the game's tuning and level files in the resource loader's current
// data: "LevelCount" of at least 1, the level files under the names the game
// builds, then the game's own read of them (its refusal is one failure and
// ends the check: the key names too few symbols for a draw, a missing tool,
// ...), then the level boards, the match screen's objects that each board
// needs and the city. Every failure found is listed; none when the data
// passes.
GameDataFailures CheckGameData();

}  // namespace kol::impl
