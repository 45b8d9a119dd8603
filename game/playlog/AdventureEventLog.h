#pragma once

#include <cstdint>

#include "engine/core/base/EventSubscription.h"
#include "game/state/GameState.h"
#include "game/state/GameStateEventSink.h"

namespace Ombrion {

// Tells the log what happens to the adventure's levels (its minigames and the
// freeplay levels among them), so that whoever drives a program of the game
// can wait for it: "Level 1 starts with a time limit of 90 s." ("without a
// time limit" in zen play) when a board of the level has appeared, "Level 1 is
// solved." and "The time of level 1 is up.". The tournament's levels are
// TournamentEventLog's.
class AdventureEventLog : public GameStateEventSink {
public:
    // Listens to the progress, which outlives the log.
    explicit AdventureEventLog(GameState& state);

    void OnLevelStarted(GameState& state, int32_t mode) override;
    void OnLevelSolved(GameState& state, int32_t mode) override;
    void OnTimeUp(GameState& state, int32_t mode) override;

private:
    kol::EventSubscription stateSubscription_;
};

}  // namespace Ombrion
