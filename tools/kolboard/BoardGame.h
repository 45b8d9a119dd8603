#pragma once

#include <cstdint>
#include <memory>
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

// Makes the board's game and remembers that it did: a run that ended
// without one handed over to a copy of the game already running, or failed
// before the game began.
class BoardGameFactory : public kol::GameFactory {
public:
    // The board outlives the factory's run.
    BoardGameFactory(const PlayingBoard& board, const std::string& levelName)
        : board_(board), levelName_(levelName) {}

    std::unique_ptr<kol::Game> CreateGame(const kol::RefCounterPtr<kol::ScreenManager>& manager) override;
    bool HasMadeGame() const { return madeGame_; }

private:
    const PlayingBoard& board_;
    std::string levelName_;
    bool madeGame_ = false;
};

}  // namespace Ombrion
