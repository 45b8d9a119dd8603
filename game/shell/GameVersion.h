#pragma once

#include "engine/run/Game.h"

namespace Ombrion {

// The version of this build of the game.
inline constexpr kol::GameVersion kGameVersion{1, 0, 0};

}  // namespace Ombrion
