#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/run/Game.h"
#include "engine/stdscreens/ScreenManager.h"
#include "tools/kolboard/PlayingBoard.h"

namespace Ombrion {

// The engine's game for kolboard: the board alone, until the window closes.
class BoardGame : public kol::Game {
public:
    // The name of the level file goes to the log with the board's seed.
    BoardGame(const kol::RefCounterPtr<kol::ScreenManager>& manager, const PlayingBoard& board,
              const std::string& levelName);

    void GetAboutText(std::string* caption, std::string* text) override;
    // Shows the board screen until the game stops running; answers 0.
    int32_t Run() override;

private:
    kol::RefCounterPtr<kol::ScreenManager> manager_;
    const PlayingBoard& board_;
    std::string levelName_;
};

}  // namespace Ombrion
