#pragma once

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// The layout of the game's main menu and that of the tooltip of its mode buttons.
inline constexpr const char kMainMenuLayout[] = "framework/Screens/MainMenu";
inline constexpr const char kMainMenuTooltipLayout[] = "project/Tooltips/TooltipGame";

// Checks what the main menu needs to open and to be played from: its mode
// buttons "Adventure", "Tournament" and "Freeplay"; the screen animation
// "open_BottomLeftPanel", whose end ends the opening (without it no tooltip
// and no start-up notice ever shows); "open_WallRightFront" where the layout
// has a wall (without it the walls never leave); "open_AdventureButton" where
// it has the effect "AdventurePE" (without it the effect never shows); the
// tooltip's layout with its text and its four pieces; and the tooltips'
// texts "OtherTooltips/Menu/<mode>" in every offered language. Each failure
// names the layout, the animations document or the text, and what is missing.
void CheckMenuScreenObjects(GameDataFailures& failures);

}  // namespace kol::impl
