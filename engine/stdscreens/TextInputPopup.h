#pragma once

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/TModalScreen.h"
#include "engine/ui/TEdit.h"
#include "engine/ui/TText.h"

namespace kol {

class ScreenManager;

// A small popup with a caption and one edit field that answers the typed
// text: "OK" or Enter closes it with OK, Escape or any other button with no
// answer. Its layout is always the "TPopup" "project/Popups/TextInputPopup"
// with the text "Caption" and the edit "Edit" (both required).
class TextInputPopup : public TModalScreen {
public:
    static constexpr const char* kLayoutPath = "project/Popups/TextInputPopup";

    // Throws when "Caption" or "Edit" is missing.
    TextInputPopup(const RefCounterPtr<GameContext>& context, ProgressInfo progress);

    // Shows the text as the caption, which keeps it through reloads.
    void SetCaption(const std::string& text);
    std::string GetText() const { return edit_->GetText(); }
    TText& GetCaption() const { return *caption_; }
    TEdit& GetEdit() const { return *edit_; }

    // A new popup with this one's caption; the typed text is not carried over.
    void Reload(ProgressInfo progress) override;
    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;
    void OnButtonClick(TControl& button) override;

protected:
    // Gives the edit field the keyboard focus.
    void OnShown() override;
    // A closing transition empties the edit field.
    void BeforeTransitionFinish(ScreenTransition& transition) override;

private:
    RefCounterPtr<TText> caption_;
    RefCounterPtr<TEdit> edit_;
};

// Whether cheats are on: the "debug" switch, "project/Cheats" "Enabled", or
// the active player's name.
bool AreCheatsEnabled();

// The cheat command the player types, in lower case; empty when cheats are
// off or the input was cancelled. The input runs modally over the manager's
// screens.
std::string RunCheatInputPopup(ScreenManager& manager);

}  // namespace kol
