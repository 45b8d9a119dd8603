#pragma once

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// The layout of the screen on which the adventure's levels are played.
inline constexpr const char kAdventureScreenLayout[] = "project/Screens/Adventure";

// The number of backdrops the screen chooses from: its backdrop sample's
// "Source" followed by 1 to this number.
inline constexpr int kAdventureBackdropCount = 10;

// Checks that the adventure screen's layout, read as the engine loads it,
// holds every T-object that the screen and its panels look up by type and id
// when it is made or a level starts: its panels (side panel, time bar,
// resource targets, bonus account, tools, stone), their parts, the level
// number, the menu button and the patterns of its trails and hints; that its
// properties hold the sections of the board's build-up and take-down; and
// that the backdrop sample of its properties names ten backdrops that resolve
// as packed images. A missing object would make the screen throw, or leave a
// trail or hint without effect. Each failure names the layout and the object,
// or the key.
void CheckAdventureScreenObjects(GameDataFailures& failures);

}  // namespace kol::impl
