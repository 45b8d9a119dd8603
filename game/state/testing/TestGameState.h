#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"
#include "game/state/GameState.h"
#include "game/state/GameStateTuning.h"

namespace Ombrion::testing {

// A level document of width × height real cells (x and y from 1), the top row
// generators; every cell carries the given tile layers. A minigame board when asked.
std::string MakeLevelDocument(int width, int height, int tileLayers = 0, bool minigame = false);

// A small tuning made in code, so that no test of the progress depends on the
// settings: levelCount 6 × 6 levels (level i has i % 3 tile layers) and a
// 6 × 5 minigame board; crystals 10, 20 and 30; initial credits 100 and 200;
// every tool costing 10 × (kind + 1) with a reuse time of kind + 1 seconds, the
// Slingshot run by click; 6 coloured symbols and no colour groups; level time
// 60 + 5 per level from level 1 to 10, more time 15 s, resource goal 10 + 2 per
// level; minigame goal 20 + 5 per number, speed 1.5 − 0.1 per number, danger
// time 20 s; freeplay account 50 + 25 per level; tournament levels of 100 +
// 10 per level, 0.5 s and 3 points per collected unit, 50 overflow points;
// buildings "Gold", "Tool2", "Tool3" costing 5, 6 and 7 stones (upgrades 8, 9,
// 10) and one super building costing 20, of default states 1,0,0,0.
kol::RefCounterPtr<GameStateTuning> MakeTestTuning(int levelCount = 3);

// A game state over the tuning.
kol::RefCounterPtr<GameState> MakeTestGameState(const kol::RefCounterPtr<GameStateTuning>& tuning);
inline kol::RefCounterPtr<GameState> MakeTestGameState() {
    return MakeTestGameState(MakeTestTuning());
}

}  // namespace Ombrion::testing
