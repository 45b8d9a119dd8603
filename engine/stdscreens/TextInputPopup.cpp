/*
 * Runs a modal popup that asks for one line of text, and uses it as the cheat input. The
 * constructor loads the fixed layout and looks up its caption and edit field. Keys and buttons
 * close it with an OK result or an empty one, and a closing transition empties the field.
 * RunCheatInputPopup shows a fresh popup modally when cheats are on and returns the typed text in
 * lower case.
 */
#include "engine/stdscreens/TextInputPopup.h"

#include <utility>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/stdscreens/NavigationKeys.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/ScreenObjects.h"

namespace kol {
namespace {

// The player name that switches cheats on, in lower case.
constexpr const char* kCheatPlayerName = "zevodadadize";

}  // namespace

TextInputPopup::TextInputPopup(const RefCounterPtr<GameContext>& context, ProgressInfo progress)
    : TModalScreen(context, ScreenDescription::Find(kLayoutPath, ScreenKind::Popup, nullptr),
                   std::move(progress)),
      caption_(FindRequiredObject<TText>(GetObjects(), "Caption")),
      edit_(FindRequiredObject<TEdit>(GetObjects(), "Edit")) {}

void TextInputPopup::SetCaption(const std::string& text) {
    caption_->ShowText(text);
    caption_->SetFixedText(true);
}

void TextInputPopup::Reload(ProgressInfo progress) {
    const auto rebuilt = MakeRef<TextInputPopup>(GetContextPtr(), std::move(progress));
    // The caption is copied from the old popup's text graphic, so a caption set by SetCaption
    // survives the reload.
    rebuilt->SetCaption(caption_->GetTextGraphic().GetText());
    ReplaceWith(rebuilt);
}

void TextInputPopup::OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) {
    if (key == kKeyEscape) {
        // The empty result is what callers read as cancelled.
        CloseWithResult({});
    } else if (IsConfirmKey(sender, key)) {
        // The OK result carries an empty string; callers read the answer from the edit field with
        // GetText.
        CloseWithResult({ModalResult::kOk, std::string()});
    }
}

void TextInputPopup::OnButtonClick(TControl& button) {
    if (button.GetId() == "OK") {
        CloseWithResult({ModalResult::kOk, std::string()});
    } else {
        CloseWithResult({});
    }
}

void TextInputPopup::OnShown() {
    TModalScreen::OnShown();
    edit_->Focus();
}

void TextInputPopup::BeforeTransitionFinish(ScreenTransition& transition) {
    TModalScreen::BeforeTransitionFinish(transition);
    if (!transition.IsOpening()) {
        edit_->SetText(std::string());
    }
}

bool AreCheatsEnabled() {
    // Short-circuited, so the active player's name is looked up only when the switch and the
    // setting are both off.
    return IsDebugSwitchOn() || GetSettings("project/Cheats")->GetBool("Enabled", false) ||
           ToLowerUtf8(PlayerManager::GetInstance()->GetActivePlayer()->GetName()) == kCheatPlayerName;
}

// The doubled width is this popup's own: the layout's value stays for the next.
std::string RunCheatInputPopup(ScreenManager& manager) {
    if (!AreCheatsEnabled()) {
        return {};
    }
    // A new popup is made for each call, so the doubled width never piles up.
    const auto popup = MakeRef<TextInputPopup>(manager.GetContextPtr(), ProgressInfo());
    popup->SetCaption(GetText("Common/CheatInputCaption"));
    TEdit& edit = popup->GetEdit();
    edit.SetWidth(edit.GetWidth() * 2.0f);
    manager.ShowModal(popup, false, 0.0);
    // The result is read right after ShowModal returns.
    if (popup->GetResult().kind != ModalResult::kOk) {
        return {};
    }
    // Lower-cased, so the command matches however it was typed.
    return ToLowerUtf8(popup->GetText());
}

}  // namespace kol
