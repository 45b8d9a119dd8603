/*
 * Helpers that turn the level-end popups' answers into actions: whether a result leaves to the
 * menu, and how the lost popup's more-time box is reset or turned into more time.
 */
#include "game/modes/LevelEndChoices.h"

#include "engine/stdscreens/TModalScreen.h"

namespace Ombrion {

bool IsLeaveToMenu(const kol::ModalResult& result) {
    return kol::ModalResult::IsCommand(result, "Menu") ||
           kol::ModalResult::IsCommand(result, kol::TModalScreen::kCloseNotification);
}

void ResetMoreTime(GameStateAdventure& adventure, AdventureLevelLostPopup* lostPopup) {
    // The counter is zeroed even when no lost popup was made; a null popup only skips unchecking
    // its box.
    adventure.GetMainRecord().moreTimeCounter = 0;
    if (lostPopup != nullptr) {
        lostPopup->UncheckMoreTime();
    }
}

bool GrantChosenMoreTime(GameStateAdventure& adventure, const AdventureLevelLostPopup& lostPopup) {
    if (!lostPopup.IsMoreTimeChecked()) {
        return false;
    }
    adventure.TakeMoreTime();
    return true;
}

}  // namespace Ombrion
