#pragma once

#include <string>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/RefCounter.h"
#include "engine/screens/Screen.h"
#include "engine/stdscreens/MenuScreen.h"
#include "engine/stdscreens/ScreenManager.h"
#include "engine/stdscreens/StandardScreenKind.h"

namespace Ombrion {

// The standard screen of the kind, built anew; a missing layout ends the run,
// as the game's data always hold one.
kol::RefCounterPtr<kol::Screen> MakeShippedStandardScreen(kol::ScreenManager& manager,
                                                          kol::StandardScreenKind kind,
                                                          kol::ProgressInfo progress);

// The game's menu until its own arrives: the engine's menu, which opens every
// entry from its click while it stays open beneath. "Settings" runs the
// engine's settings popup over it, "HighScores" and "Credits" show the
// engine's screens in its place and then the menu again; the player change
// and the exit question are the engine menu's own.
class ShellMenuScreen : public kol::MenuScreen {
public:
    ShellMenuScreen(kol::ScreenManager& manager, const std::string& layoutPath, kol::ProgressInfo progress);

    void Reload(kol::ProgressInfo progress) override;
    void OnButtonClick(kol::TControl& button) override;

private:
    void OpenSettings();
};

}  // namespace Ombrion
