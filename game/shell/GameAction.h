#pragma once

#include <cstdint>

namespace Ombrion {

// The codes of the game root's loop: each picks the runner that shows the
// next screen or does the next short job.
enum GameAction : int32_t {
    kActionMainMenu = 0,
    kActionAdventureLevel = 1,
    // The construction screen, the adventure's entry.
    kActionConstruction = 2,
    kActionMinigame = 3,
    kActionTournament = 4,
    // The freeplay chooser.
    kActionFreeplay = 5,
    // Back to the freeplay level left for the instructions.
    kActionFreeplayResume = 6,
    kActionSettings = 7,
    kActionCredits = 8,
    kActionTellAFriend = 9,
    kActionSupportPage = 10,
    kActionPrivacyPage = 11,
    kActionTermsPage = 12,
    kActionInstructions = 13,
    kActionRecords = 14,
    kActionQuit = 15,
};

}  // namespace Ombrion
