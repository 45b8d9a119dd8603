/*
 * Builds the shell's standard screens and answers the menu's own buttons. Settings, HighScores and
 * Credits are handled here, and every other button goes on to the engine's menu.
 * MakeShippedStandardScreen builds a screen through the manager's standard screens and throws when
 * that fails, so both the game's start and these buttons rely on the data holding each layout.
 */
#include "game/shell/ShellMenuScreen.h"

#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/stdscreens/SettingsScreen.h"
#include "engine/stdscreens/StandardScreenFactory.h"

namespace Ombrion {

kol::RefCounterPtr<kol::Screen> MakeShippedStandardScreen(kol::ScreenManager& manager,
                                                          kol::StandardScreenKind kind,
                                                          kol::ProgressInfo progress) {
    kol::ScreenRefCounterPtr<kol::Screen> screen;
    if (!manager.GetStandardScreens().CreateScreen(kind, std::move(progress), screen)) {
        // The message names the kind's folder, as the factory gives it.
        kol::ThrowException("The game's data hold no " + kol::StandardScreenFactory::GetKindFolder(kind) +
                            ".");
    }
    return screen.Hold();
}

ShellMenuScreen::ShellMenuScreen(kol::ScreenManager& manager, const std::string& layoutPath,
                                 kol::ProgressInfo progress)
    : kol::MenuScreen(manager, layoutPath, std::move(progress)) {}

void ShellMenuScreen::Reload(kol::ProgressInfo progress) {
    // The new screen comes from the same layout path, so the reloaded menu keeps these button
    // answers.
    ReplaceWith(kol::MakeRef<ShellMenuScreen>(GetManager(), GetDescription().GetPath(), std::move(progress)));
}

void ShellMenuScreen::OnButtonClick(kol::TControl& button) {
    const std::string name = button.GetId();
    if (name == "Settings") {
        OpenSettings();
    } else if (name == "HighScores") {
        // A fresh screen is built on each click, with a default progress.
        ShowInPlace(MakeShippedStandardScreen(GetManager(), kol::StandardScreenKind::HighScores, {}));
    } else if (name == "Credits") {
        ShowInPlace(MakeShippedStandardScreen(GetManager(), kol::StandardScreenKind::Credits, {}));
    } else {
        kol::MenuScreen::OnButtonClick(button);
    }
}

void ShellMenuScreen::OpenSettings() {
    kol::RefCounterPtr<kol::SettingsScreen> settings;
    // When no settings screen can be created, the click does nothing.
    if (GetManager().GetStandardScreens().CreateSettingsScreen(settings)) {
        RunPopup(settings);
    }
}

}  // namespace Ombrion
