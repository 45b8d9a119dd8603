#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/base/RefCounter.h"
#include "engine/run/Game.h"
#include "engine/stdscreens/ScreenManager.h"

namespace Ombrion {

// Makes kolboard's game through its maker and remembers that it did: a run
// that ended without one handed over to a copy of the game already running,
// or failed before the game began.
class ProgramGameFactory : public kol::GameFactory {
public:
    using Maker = std::function<std::unique_ptr<kol::Game>(const kol::RefCounterPtr<kol::ScreenManager>&)>;

    explicit ProgramGameFactory(Maker maker) : maker_(std::move(maker)) {}

    std::unique_ptr<kol::Game> CreateGame(const kol::RefCounterPtr<kol::ScreenManager>& manager) override {
        madeGame_ = true;
        return maker_(manager);
    }
    bool HasMadeGame() const { return madeGame_; }

private:
    Maker maker_;
    bool madeGame_ = false;
};

}  // namespace Ombrion
