#pragma once

#include "engine/stdscreens/ScreenManager.h"
#include "game/modes/GameScreenShell.h"

namespace Ombrion {

// The shell's answers to a level screen: its settings are the engine's
// options popup, run over the level.
class ShellLevelSettings : public GameScreenShell {
public:
    // The manager outlives the answers.
    explicit ShellLevelSettings(kol::ScreenManager& manager) : manager_(manager) {}

    // Runs the options popup modally over the pause shade; answers nothing
    // chosen when the data hold no options popup.
    kol::ModalResult RunSettingsInLevel(GameState& state) override;

private:
    kol::ScreenManager& manager_;
};

}  // namespace Ombrion
