#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/run/Game.h"
#include "engine/stdscreens/ScreenManager.h"
#include "game/shell/ShellLevelSettings.h"
#include "game/state/GameState.h"
#include "game/ui/BackgroundScreenStyler.h"

namespace Ombrion {

// What the log says of the adventure's level, beside the board.
struct AdventureLevelNames {
    // The level file's name as given.
    std::string levelName;
    uint32_t seed = 0;
};

// The engine's game for kolboard's adventure: the adventure screen over the
// progress, until the screen closes (its code goes to the log) or the game
// stops running.
class AdventureGame : public kol::Game {
public:
    AdventureGame(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                  const kol::RefCounterPtr<GameState>& progress, const AdventureLevelNames& names);

    void GetAboutText(std::string* caption, std::string* text) override;
    // Shows the adventure screen until it closes or the game stops running; answers 0.
    int32_t Run() override;

private:
    // The game's popups and screens are decorated as the game decorates them.
    GameScreenStylers stylers_;
    kol::RefCounterPtr<kol::ScreenManager> manager_;
    kol::RefCounterPtr<GameState> progress_;
    AdventureLevelNames names_;
    // The settings of the pause menu, as the game runs them.
    ShellLevelSettings shell_;
};

}  // namespace Ombrion
