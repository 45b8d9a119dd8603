#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/run/Game.h"
#include "engine/stdscreens/ScreenManager.h"
#include "game/state/GameState.h"
#include "game/ui/BackgroundScreenStyler.h"

namespace Ombrion {

// The engine's game for kolboard's construction: the active player's progress
// is loaded (given the stone count asked for, and with blueprints the unlocked
// buildings' blueprints), the construction screen is
// shown until it closes, and the progress is saved. The close's name goes to
// the log.
class ConstructionGame : public kol::Game {
public:
    ConstructionGame(const kol::RefCounterPtr<kol::ScreenManager>& manager,
                     const kol::RefCounterPtr<GameState>& progress, std::optional<int32_t> stones,
                     bool blueprints);

    void GetAboutText(std::string* caption, std::string* text) override;
    // Shows the construction screen until it closes or the game stops running; answers 0.
    int32_t Run() override;

private:
    void LoadPlayerProgress() const;
    void PrepareTestPlayer() const;
    // The nine tools' levels, by kind.
    std::string DescribeToolLevels() const;

    // The game's popups and screens are decorated as the game decorates them.
    GameScreenStylers stylers_;
    kol::RefCounterPtr<kol::ScreenManager> manager_;
    kol::RefCounterPtr<GameState> progress_;
    std::optional<int32_t> stones_;
    bool blueprints_ = false;
};

}  // namespace Ombrion
