#pragma once

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/TCheckBox.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {

// The popup "project/Popups/AdventureLevelLost" that ends a lost adventure
// level: it offers to leave or to try again, and its check box "MoreTime"
// buys a longer time limit for the next attempt. The box keeps its state from
// one lost level to the next until a solved level unchecks it.
class AdventureLevelLostPopup : public kol::TModalScreen {
public:
    static constexpr const char* kLayoutPath = "project/Popups/AdventureLevelLost";

    // Throws the engine's not-found error without the check box "MoreTime".
    AdventureLevelLostPopup(const kol::RefCounterPtr<kol::GameContext>& context, kol::ProgressInfo progress);
    ~AdventureLevelLostPopup() override;

    // At the moment the level is lost: the text "MoreTime" shows outside
    // minigames, the text "MoreTimeMinigame" only in them.
    void Prepare(const GameStateAdventure& adventure);
    // Unchecks the box after a solved level; its listeners hear of the change.
    void UncheckMoreTime();
    bool IsMoreTimeChecked() const { return moreTime_->IsChecked(); }
    kol::TCheckBox& GetMoreTimeBox() const { return *moreTime_; }

private:
    void ShowText(const char* name, bool shown) const;

    kol::RefCounterPtr<kol::TCheckBox> moreTime_;
};

}  // namespace Ombrion
