/*
 * Runs a modal language chooser that previews languages through the Locale singleton's temporary
 * change and reloads its own objects after each step, so its flag and texts show the language
 * being previewed. Keys, buttons and the host's close notification all lead to Page, Keep or
 * Revert. Keep and Revert close the screen first and then end the temporary change, either
 * committing the shown language or restoring the committed one. Registration adds two makers that
 * build the same class and differ only in the popup flag.
 */
#include "engine/stdscreens/LanguageScreen.h"

#include <utility>

#include "engine/core/app/Locale.h"
#include "engine/platform/EngineKeyCode.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/StandardScreenRegistry.h"
#include "engine/stdscreens/WaitIndication.h"
#include "engine/ui/TControl.h"

namespace kol {

// The popup flag chooses the ScreenKind used to find the layout, and it is stored so that Reload
// rebuilds the same kind.
LanguageScreen::LanguageScreen(const RefCounterPtr<GameContext>& context, const std::string& layoutPath,
                               bool popup, ProgressInfo progress)
    : TModalScreen(
          context,
          ScreenDescription::Find(layoutPath, popup ? ScreenKind::Popup : ScreenKind::Screen, nullptr),
          std::move(progress)),
      popup_(popup) {}

void LanguageScreen::Reload(ProgressInfo progress) {
    // The new screen comes from the same layout path and mode, and the temporary language is not
    // touched, so a preview in progress survives the reload.
    ReplaceWith(
        MakeRef<LanguageScreen>(GetContextPtr(), GetDescription().GetPath(), popup_, std::move(progress)));
}

void LanguageScreen::OnShow(int parameter) {
    TModalScreen::OnShow(parameter);
    // Reloading on show makes the objects match the language selected right now, which after a
    // Reload may still be a preview.
    ReloadObjects();
}

void LanguageScreen::ReloadObjects() {
    for (const RefCounterPtr<TObjectBase>& object : GetObjects().GetObjects()) {
        // Objects whose AsTObject returns null are skipped and keep what they show.
        if (TObject* reloadable = object->AsTObject()) {
            reloadable->Reload();
        }
    }
}

void LanguageScreen::Page(int step) {
    // The step is relative, with -1 for the previous language and +1 for the next; the Locale
    // decides what happens at either end of its list.
    Locale::GetInstance()->SelectRelativeLanguage(step);
    ReloadObjects();
}

void LanguageScreen::Keep() {
    // The screen closes with kind kOk first. The commit (false = do not revert) and the font
    // release then run under the wait indication, which lasts until the method returns.
    CloseWithResult({ModalResult::kOk, std::string()});
    const WaitIndication waiting(GetContext());
    Locale::GetInstance()->FinishTemporaryChange(false);
    GetContext().GetFontManager()->ReleaseUnused();
}

void LanguageScreen::Revert() {
    // A default result is the header's kind 0. Passing true to FinishTemporaryChange puts the
    // committed language back.
    CloseWithResult({});
    Locale::GetInstance()->FinishTemporaryChange(true);
}

void LanguageScreen::OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) {
    switch (key) {
        case kKeyEscape:
            Revert();
            return;
        case kKeyLeft:
            Page(-1);
            return;
        case kKeyRight:
            Page(1);
            return;
        case kKeyAnyEnter:
            // Enter with Alt held is ignored. A null sender counts as having no Alt down.
            if (sender == nullptr || !sender->IsKeyDown(kKeyAlt)) {
                Keep();
            }
            return;
        default:
            return;
    }
}

// Every request to close with a command turns into a cancel, whichever control made it.
void LanguageScreen::CloseWithCommand(TControl& /*control*/) {
    Revert();
}

// Left empty so that a click outside a popup does not dismiss it.
void LanguageScreen::OnClickOutside(const MouseButtonEvent& /*event*/) {}

void LanguageScreen::OnButtonClick(TControl& button) {
    const std::string name = button.GetId();
    if (name == "Back") {
        Page(-1);
    } else if (name == "Forward") {
        Page(1);
    } else if (name == "OK" || name == "Flag") {
        Keep();
    } else {
        // Any button name not listed above cancels.
        Revert();
    }
}

void LanguageScreen::OnHostNotification(Window* /*sender*/, const std::string& notification) {
    // Only the close notification acts. It closes with that notification as the command and then
    // restores the committed language, like Revert but with a command result.
    if (notification == kCloseNotification) {
        CloseWithResult(ModalResult::MakeCommand(notification));
        Locale::GetInstance()->FinishTemporaryChange(true);
    }
}

void RegisterLanguageScreens(StandardScreenRegistry& registry) {
    registry.SetMaker(StandardScreenKind::Language,
                      [](ScreenManager& manager, const std::string& layoutPath,
                         ProgressInfo progress) -> RefCounterPtr<Screen> {
                          return MakeRef<LanguageScreen>(manager.GetContextPtr(), layoutPath, false,
                                                         std::move(progress));
                      });
    registry.SetMaker(StandardScreenKind::LanguagePopup,
                      [](ScreenManager& manager, const std::string& layoutPath,
                         ProgressInfo progress) -> RefCounterPtr<Screen> {
                          return MakeRef<LanguageScreen>(manager.GetContextPtr(), layoutPath, true,
                                                         std::move(progress));
                      });
}

}  // namespace kol
