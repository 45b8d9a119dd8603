#pragma once

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/TModalScreen.h"

namespace kol {

// Pages through the available languages and keeps one. Paging previews each
// language as a temporary change, so that the screen's own flag and texts
// show it; keeping commits the shown language (kind 1); every other way out
// puts the committed language back (kind 0, or the host's close request as
// its command).
//
// Buttons: "Back" and "Forward" page, "OK" and "Flag" keep, any other
// cancels. Keys: Left and Right page, Enter (not with Alt) keeps, Escape
// cancels. A click outside does nothing.
class LanguageScreen : public TModalScreen {
public:
    // A popup of the layout at the path, or a full screen.
    LanguageScreen(const RefCounterPtr<GameContext>& context, const std::string& layoutPath, bool popup,
                   ProgressInfo progress);

    void OnKeyDown(KeyboardInputEventSource* sender, EngineKeyCode key) override;
    void Reload(ProgressInfo progress) override;
    // Whoever asks for a command gets a cancel.
    void CloseWithCommand(TControl& control) override;
    void OnClickOutside(const MouseButtonEvent& event) override;
    void OnButtonClick(TControl& button) override;
    void OnHostNotification(Window* sender, const std::string& notification) override;

protected:
    void OnShow(int parameter) override;

private:
    // The screen's objects follow the shown language.
    void ReloadObjects();
    void Page(int step);
    void Keep();
    void Revert();

    bool popup_;
};

}  // namespace kol
