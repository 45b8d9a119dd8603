#pragma once

#include "tools/koldatacheck/GameDataRule.h"

namespace Ombrion {
struct GameStateTuning;
}

namespace kol::impl {

// Checks that the city of a tuning read by the game can be completed, each
// failure naming its key in "project/Game": enough crystals for the coin that
// every "Gold" benefit raises twice (at the build and at the upgrade), a
// super building, a building unlocked in a new game, and building and
// upgrading costs that the levels' stones (one per solved level) can pay.
void CheckCityTuning(const Ombrion::GameStateTuning& tuning, GameDataFailures& failures);

}  // namespace kol::impl
