#pragma once

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// The layout of the freeplay chooser.
inline constexpr const char kFreeplayScreenLayout[] = "project/Screens/Freeplay";

// Checks that the freeplay chooser's layout, read as the engine loads it,
// holds the sample images the chooser draws at every slot ("Samples/TImage":
// "Thumb", "ThumbLocked", "BulletAvailable", "BulletBlocked" and the empty
// cell's "Tile0"): a missing one would make the chooser throw, or leave every
// board out. Each failure names the layout and the object.
void CheckFreeplayScreenObjects(GameDataFailures& failures);

}  // namespace kol::impl
