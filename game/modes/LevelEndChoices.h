#pragma once

#include "engine/stdscreens/ModalResult.h"
#include "game/modes/AdventureLevelLostPopup.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {

// What the adventure screen makes of the level-end popups' answers.

// A command "Menu" or the host's main-menu notification leaves to the main menu.
bool IsLeaveToMenu(const kol::ModalResult& result);

// After a solved main level: the next level starts without more time, and
// the lost popup's box (when the popup was made) is unchecked.
void ResetMoreTime(GameStateAdventure& adventure, AdventureLevelLostPopup* lostPopup);

// After the lost popup closed: its ticked box grants the current level more
// time for its next attempt. True when it did.
bool GrantChosenMoreTime(GameStateAdventure& adventure, const AdventureLevelLostPopup& lostPopup);

}  // namespace Ombrion
