/*
 * Implements the popup for naming a new player profile. The constructor binds the name field and
 * the buttons, and each change of the typed text re-grays them through UpdateButtons. Enter and
 * "OK" go through Confirm, which turns down an untakeable or already used name and otherwise
 * creates the profile and makes it active before closing with OK. Escape and "Cancel" go through
 * Cancel, which closes only while cancelling is allowed. The initial name enters the field at each
 * showing and is dropped on closing.
 */
#include "engine/stdscreens/NewPlayerScreen.h"

#include <optional>
#include <utility>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/NavigationKeys.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/ScreenObjects.h"
#include "engine/stdscreens/StandardScreenRegistry.h"

namespace kol {
namespace {

// A name is counted in wide characters, not UTF-8 bytes, against the edit field's typed limit; a
// name of exactly the limit passes, one character more fails, and an empty one always fails.
bool IsTakeable(const std::string& name) {
    return !name.empty() && Utf8ToWide(name).size() <= TEdit::kMaxTypedLength;
}

}  // namespace

NewPlayerScreen::NewPlayerScreen(ScreenManager& manager, const std::string& layoutPath, ProgressInfo progress)
    : TModalScreen(manager.GetContextPtr(), ScreenDescription::Find(layoutPath, ScreenKind::Popup, nullptr),
                   std::move(progress)),
      manager_(manager),
      nameField_(FindRequiredObject<TEdit>(GetObjects(), "Edit")),
      confirmButton_(FindRequiredObject<TButton>(GetObjects(), "OK")) {
    // "Cancel" is optional: without it cancelButton_ stays null, and UpdateButtons and
    // OnButtonClick skip it.
    GetObjects().FindObject("Cancel", cancelButton_);
    // The buttons match the field's layout text before the first showing.
    UpdateButtons();
}

void NewPlayerScreen::UpdateButtons() {
    SetButtonGrayed(*confirmButton_, !IsTakeable(GetName()));
    if (cancelButton_) {
        SetButtonGrayed(*cancelButton_, !cancelAllowed_);
    }
}

std::string NewPlayerScreen::GetName() const {
    return Player::TrimName(nameField_->GetText());
}

void NewPlayerScreen::Reload(ProgressInfo progress) {
    const auto rebuilt = MakeRef<NewPlayerScreen>(manager_, GetDescription().GetPath(), std::move(progress));
    // Text and focus are carried over so a reload, such as after a change of language, does not
    // lose what was typed.
    rebuilt->nameField_->SetText(nameField_->GetText());
    if (nameField_->HasFocus()) {
        rebuilt->nameField_->Focus();
    }
    // The rule must be copied before UpdateButtons, which grays "Cancel" by it.
    rebuilt->cancelAllowed_ = cancelAllowed_;
    rebuilt->UpdateButtons();
    ReplaceWith(rebuilt);
}

void NewPlayerScreen::OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) {
    if (IsConfirmKey(sender, key)) {
        Confirm();
    } else if (key == kKeyEscape) {
        Cancel();
    }
}

void NewPlayerScreen::OnButtonClick(TControl& button) {
    if (&button == confirmButton_.Get()) {
        Confirm();
    } else if (&button == cancelButton_.Get()) {
        Cancel();
    }
}

void NewPlayerScreen::OnEditTextChanged(TControl& edit) {
    if (&edit == nameField_.Get()) {
        UpdateButtons();
    }
}

void NewPlayerScreen::OnShow(int parameter) {
    TModalScreen::OnShow(parameter);
    nameField_->SetText(initialName_);
    UpdateButtons();
}

void NewPlayerScreen::OnClose() {
    TModalScreen::OnClose();
    initialName_.clear();
}

void NewPlayerScreen::OnShown() {
    TModalScreen::OnShown();
    nameField_->Focus();
}

void NewPlayerScreen::Confirm() {
    const std::string name = GetName();
    // Enter reaches here even while "OK" is grayed, so the name is checked again.
    if (!IsTakeable(name)) {
        return;
    }
    RefCounterPtr<Player> existing;
    // A name that is already taken keeps the popup open after the attention message, with no
    // profile created.
    if (PlayerManager::GetInstance()->FindPlayer(name, std::nullopt, existing)) {
        manager_.ShowAttention(GetText("Messages/ExistingPlayer"));
        return;
    }
    if (CreateActivePlayer(name)) {
        // Closes only once the new profile is the active player.
        CloseWithResult({ModalResult::kOk, std::string()});
    }
}

// A profile that was created but could not be made active is taken out
// again, so that the player may try the same name once more.
bool NewPlayerScreen::CreateActivePlayer(const std::string& name) {
    PlayerManager& players = *PlayerManager::GetInstance();
    RefCounterPtr<Player> created;
    try {
        created = players.CreatePlayer(name);
        players.SetActivePlayer(created);
        return true;
    } catch (const Exception& error) {
        if (created) {
            try {
                players.RemovePlayer(created);
            } catch (const Exception&) {
                // The removal's own error adds nothing to the one shown.
            }
        }
        manager_.ShowAttention(error.GetMessage());
        return false;
    }
}

void NewPlayerScreen::Cancel() {
    if (cancelAllowed_) {
        // An empty ModalResult is kind kNone, the answer for a cancelled popup.
        CloseWithResult({});
    }
}

void RegisterNewPlayerScreen(StandardScreenRegistry& registry) {
    registry.SetMaker(StandardScreenKind::NewPlayer, &MakeStandardScreen<NewPlayerScreen>);
}

}  // namespace kol
