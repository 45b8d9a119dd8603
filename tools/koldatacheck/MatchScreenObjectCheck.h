#pragma once

#include "tools/koldatacheck/GameDataRule.h"

namespace Ombrion {
struct GameStateTuning;
}

namespace kol::impl {

// The layout the game builds every level's match screen from.
inline constexpr const char kMatchScreenLayout[] = "project/Screens/Match";

// Checks that the match screen's layout, read as the engine loads it, holds
// every T-object that the board's drawers look up by type and id when the
// screen is built for a level board: the images "Tile0" to "Tile<n>" for a
// board whose highest tile level is n, the chain animations for a board with
// chains, the building stone's for a board that starts with one, and for
// every board the hint's emitter, the tile marker's image, the remaining
// tiles' emitter and the effects of the tools that strike cells. A missing
// one would throw while the level starts, or in the middle of play when a hit
// uncovers a lower tile level or a tool is dropped, or leave a tool unseen.
// Each failure names the level file, or the layout for what every board
// needs, and the object.
void CheckMatchScreenObjects(const Ombrion::GameStateTuning& tuning, GameDataFailures& failures);

}  // namespace kol::impl
