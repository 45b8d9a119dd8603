#pragma once

#include "engine/stdscreens/ScreenManager.h"
#include "game/modes/GameScreenShell.h"

namespace Ombrion {

// The shell's answers to a level screen: its settings are the game's settings
// popup (SettingsScreenController), run over the level, where a change between
// timed and zen play asks whether to restart the level.
class ShellLevelSettings : public GameScreenShell {
public:
    // The manager outlives the answers.
    explicit ShellLevelSettings(kol::ScreenManager& manager) : manager_(manager) {}

    // Runs the settings popup modally over the pause shade; answers the
    // command with an empty name when the data hold no settings popup.
    kol::ModalResult RunSettingsInLevel(GameState& state) override;

private:
    kol::ScreenManager& manager_;
};

}  // namespace Ombrion
