#pragma once

#include <cstdint>

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// Checks the level files 1 to levelCount + 1 under the names the game builds
// (game/state's GetLevelResourceName), through the resource loader as the game
// opens them: a file that is nowhere fails, and so does one that the engine
// finds only under a name whose letter case differs from the built one, a
// plain file below "GameData" or a record of the folder's package (a file
// system that tells letter case apart would not). The first missing file ends
// the check; false then.
bool CheckLevelFiles(int32_t levelCount, GameDataFailures& failures);

}  // namespace kol::impl
