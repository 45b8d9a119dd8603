#pragma once

#include "engine/stdscreens/ModalResult.h"

namespace Ombrion {

class GameState;

// What a level screen asks of the game shell above it. The shell implements
// it and outlives every screen it hands it to.
class GameScreenShell {
public:
    virtual ~GameScreenShell() = default;

    // Runs the game's settings over a level in progress (a change between
    // timed and zen play asks whether to restart the level) and answers how
    // they were left: a command names the button that closed them.
    virtual kol::ModalResult RunSettingsInLevel(GameState& state) = 0;
};

}  // namespace Ombrion
