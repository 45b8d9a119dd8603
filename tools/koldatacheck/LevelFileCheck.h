#pragma once

#include <cstdint>

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// Checks the level files 1 to levelCount + 1 under the names the game builds
// (game/state's GetLevelResourceName), through the resource loader as the game
// opens them: a file that is nowhere fails, and so does every stored copy, a
// plain file below "GameData" or a record of the folder's package, whose name
// differs from the built one in letter case only (the engine would find it,
// but the data stays tidy). The first missing file ends the check; false then.
bool CheckLevelFiles(int32_t levelCount, GameDataFailures& failures);

}  // namespace kol::impl
