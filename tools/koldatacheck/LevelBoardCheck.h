#pragma once

#include "tools/koldatacheck/GameDataRule.h"

namespace Ombrion {
struct GameStateTuning;
}

namespace kol::impl {

// Checks the level boards of a tuning read by the game, each failure naming
// its level file: every adventure board (all but the last) must be no
// minigame board, carry a tile layer and let a generator drop the stone; the
// last board must be the minigame's and let its generators reach the rows of
// the danger clock; on every board a generator's fall must reach every real
// cell, and one of the rules' first starting fills must leave a legal move.
void CheckLevelBoards(const Ombrion::GameStateTuning& tuning, GameDataFailures& failures);

}  // namespace kol::impl
