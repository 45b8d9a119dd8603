#pragma once

#include <cstdint>

#include "engine/core/base/Random.h"
#include "engine/core/base/RefCounter.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"

namespace Ombrion {

// A level's board as a new player starts it, with its match rules: the
// adventure picks the level's symbols (the minigame's for a minigame board),
// and the rules build the starting board, both jokers allowed. The board has
// a generator of its own, so that the symbols that drop in follow from the
// seed alone, whatever else draws from the engine's generator meanwhile.
// Reads the game's tuning from the settings. Lives as long as its logic.
class PlayingBoard {
public:
    // Seeds the engine's generator with the seed for the picking of the
    // symbols. Throws what reading the game's tuning throws.
    PlayingBoard(const kol::RefCounterPtr<Field>& level, uint32_t seed);
    PlayingBoard(const PlayingBoard&) = delete;
    PlayingBoard& operator=(const PlayingBoard&) = delete;

    const kol::RefCounterPtr<MatchLogic>& GetLogic() const { return logic_; }
    uint32_t GetSeed() const { return seed_; }

private:
    uint32_t seed_;
    // Declared before the logic, which draws from it as long as it lives.
    kol::RandomGenerator random_;
    kol::RefCounterPtr<MatchLogic> logic_;
};

}  // namespace Ombrion
