#pragma once

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TEdit.h"

namespace kol {

class ScreenManager;

// The popup in which the player types the name of a new player profile.
// "OK" (or Enter) creates the profile and makes it the active player, then
// closes with OK; "Cancel" (or Escape) closes with no answer while cancelling
// is allowed. The name counts without leading and trailing spaces; while it
// is empty or longer than an edit field takes, "OK" is grayed. A taken name
// shows "Messages/ExistingPlayer", and a profile that cannot be created or
// activated shows its error; either way the popup stays open.
//
// Layout: a "TPopup" with the edit "Edit", the button "OK" (both required)
// and the button "Cancel".
class NewPlayerScreen : public TModalScreen {
public:
    // Throws when "Edit" or "OK" is missing.
    NewPlayerScreen(ScreenManager& manager, const std::string& layoutPath, ProgressInfo progress);

    // The text the name field shows at the next showing; emptied on closing.
    void SetInitialName(const std::string& name) { initialName_ = name; }
    const std::string& GetInitialName() const { return initialName_; }
    void SetCancelAllowed(bool allowed) { cancelAllowed_ = allowed; }
    bool IsCancelAllowed() const { return cancelAllowed_; }
    // Grays "OK" while the name cannot be taken and "Cancel" while cancelling
    // is not allowed.
    void UpdateButtons();
    // The typed name without leading and trailing spaces.
    std::string GetName() const;
    TEdit& GetNameField() const { return *nameField_; }

    // A new popup of the same layout with this one's text, focus and
    // cancelling rule.
    void Reload(ProgressInfo progress) override;
    // Enter without Alt confirms; Escape cancels when allowed.
    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;
    // A click outside never closes it.
    void OnClickOutside(const MouseButtonEvent& /*event*/) override {}
    void OnButtonClick(TControl& button) override;
    void OnEditTextChanged(TControl& edit) override;

protected:
    // Fills the name field with the initial name.
    void OnShow(int parameter) override;
    void OnClose() override;
    // Gives the name field the keyboard focus.
    void OnShown() override;

private:
    void Confirm();
    void Cancel();
    // False, after telling the player why, when no profile was made active.
    bool CreateActivePlayer(const std::string& name);

    ScreenManager& manager_;
    std::string initialName_;
    RefCounterPtr<TEdit> nameField_;
    RefCounterPtr<TButton> confirmButton_;
    RefCounterPtr<TButton> cancelButton_;
    bool cancelAllowed_ = true;
};

}  // namespace kol
