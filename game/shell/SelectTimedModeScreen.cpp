/*
 * Implements the timed-mode popup and the function that asks through it. The popup passes Escape
 * and outside clicks on to the modal base only when cancellable. ChooseTimedMode answers from the
 * stored adventure flag, or shows the popup modally, reads its result and, unless forced, stores
 * it.
 */
#include "game/shell/SelectTimedModeScreen.h"

#include "engine/core/app/ProgressInfo.h"
#include "engine/platform/EngineKeyCode.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {

namespace {

constexpr const char* kCheckedProperty = "TimedModeChecked";
constexpr const char* kChecked = "true";

}  // namespace

SelectTimedModeScreen::SelectTimedModeScreen(const kol::RefCounterPtr<kol::GameContext>& context,
                                             const kol::ScreenDescription& description, bool cancellable)
    : kol::TModalScreen(context, description, kol::ProgressInfo()), cancellable_(cancellable) {}

void SelectTimedModeScreen::OnKeyDown(kol::KeyboardInputEventSource* sender, kol::EngineKeyCode key) {
    // Every other key is swallowed here, and Escape too when the popup cannot be cancelled.
    if (key == kol::kKeyEscape && cancellable_) {
        kol::TModalScreen::OnKeyDown(sender, key);
    }
}

void SelectTimedModeScreen::OnClickOutside(const kol::MouseButtonEvent& event) {
    if (cancellable_) {
        kol::TModalScreen::OnClickOutside(event);
    }
}

void ChooseTimedMode(kol::ScreenManager& manager, GameState& state, bool* timed, bool* cancelled,
                     bool forced) {
    GameStateAdventure& adventure = state.GetAdventure();
    // The property must equal the exact string "true"; any other value makes the popup ask again.
    if (!forced && state.GetProperty(kCheckedProperty) == kChecked) {
        if (timed != nullptr) {
            *timed = adventure.IsTimedMode();
        }
        if (cancelled != nullptr) {
            *cancelled = false;
        }
        return;
    }
    const auto popup = kol::MakeRef<SelectTimedModeScreen>(
        manager.GetContextPtr(),
        kol::ScreenDescription::Find(SelectTimedModeScreen::kLayoutPath, kol::ScreenKind::Popup, nullptr),
        forced);
    manager.ShowModal(popup, true, 0.0);
    const kol::ModalResult result = popup->GetResult();
    // A cancelled popup carries no "Zen" command, so answer is true then; callers tell the cases
    // apart through cancelled.
    const bool answer = !kol::ModalResult::IsCommand(result, SelectTimedModeScreen::kZenCommand);
    if (timed != nullptr) {
        *timed = answer;
    }
    if (cancelled != nullptr) {
        *cancelled = result.kind == kol::ModalResult::kNone;
    }
    // A forced question never touches the stored flag or the property.
    if (!forced) {
        state.SetProperty(kCheckedProperty, kChecked);
        adventure.SetTimedMode(answer);
    }
}

}  // namespace Ombrion
