/*
 * Builds the lost-level popup from its layout, keeps its required MoreTime box, and shows the text
 * that matches minigame or normal play.
 */
#include "game/modes/AdventureLevelLostPopup.h"

#include <utility>

#include "engine/stdscreens/ScreenDescription.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/ui/TText.h"

namespace Ombrion {

AdventureLevelLostPopup::AdventureLevelLostPopup(const kol::RefCounterPtr<kol::GameContext>& context,
                                                 kol::ProgressInfo progress)
    : TModalScreen(context, kol::ScreenDescription::Find(kLayoutPath, kol::ScreenKind::Popup, nullptr),
                   std::move(progress)),
      moreTime_(kol::FindRequiredObject<kol::TCheckBox>(GetObjects(), "MoreTime")) {}

AdventureLevelLostPopup::~AdventureLevelLostPopup() = default;

void AdventureLevelLostPopup::Prepare(const GameStateAdventure& adventure) {
    const bool minigame = adventure.IsMinigameActive();
    ShowText("MoreTime", !minigame);
    ShowText("MoreTimeMinigame", minigame);
}

// Does nothing if the box is already unchecked. Otherwise it also resets the time spent in the
// box's animation state, so the unchecked look starts fresh.
void AdventureLevelLostPopup::UncheckMoreTime() {
    if (!moreTime_->IsChecked()) {
        return;
    }
    moreTime_->SetChecked(false);
    moreTime_->GetCore().GetAnimation().ResetTimeInState();
}

// A missing text object is skipped silently; enabling shows the text and disabling hides it.
void AdventureLevelLostPopup::ShowText(const char* name, bool shown) const {
    kol::RefCounterPtr<kol::TText> text;
    if (GetObjects().FindObject(name, text)) {
        text->SetEnabled(shown);
    }
}

}  // namespace Ombrion
