#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/base/RefCounter.h"

namespace kol {

class ScreenManager;

// The game as the engine run sees it.
class Game {
public:
    virtual ~Game() = default;

    // The About box: the caption and the text, each only when asked for (not null).
    virtual void GetAboutText(std::string* caption, std::string* text) = 0;
    // Runs the whole game on the screen manager and answers its result.
    virtual int32_t Run() = 0;
};

// Makes the game for a run of the engine.
class GameFactory {
public:
    virtual ~GameFactory() = default;

    virtual std::unique_ptr<Game> CreateGame(const RefCounterPtr<ScreenManager>& manager) = 0;
};

// The game's version, which the engine run keeps for the log and the text macros.
struct GameVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
};

}  // namespace kol
