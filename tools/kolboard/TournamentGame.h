#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/run/Game.h"
#include "engine/stdscreens/ScreenManager.h"
#include "game/modes/TournamentScreen.h"
#include "game/shell/ShellLevelSettings.h"
#include "game/state/GameState.h"
#include "game/ui/BackgroundScreenStyler.h"

namespace Ombrion {

// The engine's game for kolboard's tournament, as the game's root will run
// it: the active player's progress is loaded, then the tournament screen is
// shown again after each won level and left for good on any other code; the
// progress is saved after every close, and "Records" shows the records screen
// before the game ends. Each close's code goes to the log.
class TournamentGame : public kol::Game {
public:
    // The level file's name and the seed go to the log; the seed starts the
    // engine's generator before the player's progress is loaded.
    TournamentGame(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                   const kol::RefCounterPtr<GameState>& progress, const std::string& levelName,
                   uint32_t seed);

    void GetAboutText(std::string* caption, std::string* text) override;
    // Plays until the tournament screen is left or the game stops running; answers 0.
    int32_t Run() override;

private:
    void LoadPlayerProgress() const;
    // Shows the screen until it closes with another code than a won level's,
    // saving after each close; answers that code, none when the game stopped.
    std::optional<int32_t> PlayTournament(const kol::RefCounterPtr<TournamentScreen>& screen) const;
    void ShowRecords() const;

    // The game's popups and screens are decorated as the game decorates them.
    GameScreenStylers stylers_;
    kol::RefCounterPtr<kol::ScreenManager> manager_;
    kol::RefCounterPtr<GameState> progress_;
    std::string levelName_;
    uint32_t seed_ = 0;
    // The settings of the pause menu, as the game runs them.
    ShellLevelSettings shell_;
};

}  // namespace Ombrion
