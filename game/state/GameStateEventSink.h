#pragma once

#include <cstdint>

namespace Ombrion {

class GameState;

// What happens to the player's progress, in slot order. Every handler does
// nothing by default.
class GameStateEventSink {
public:
    virtual ~GameStateEventSink() = default;

    // The end of a reset and of loading a save slot.
    virtual void OnProgressLoaded(GameState& /*state*/) {}
    virtual void OnReservedEvent1(GameState& /*state*/, int32_t /*value*/) {}
    virtual void OnReservedEvent2(GameState& /*state*/, int32_t /*value*/) {}
    // The adventure started a level or a minigame, or was reset; the mode is always 0.
    virtual void OnLevelChanged(GameState& /*state*/, int32_t /*mode*/) {}
    // A mode screen's board appeared and play begins.
    virtual void OnLevelStarted(GameState& /*state*/, int32_t /*mode*/) {}
    // A mode screen stopped play.
    virtual void OnLevelEnded(GameState& /*state*/, int32_t /*mode*/) {}
    virtual void OnLevelSolved(GameState& /*state*/, int32_t /*mode*/) {}
    virtual void OnTimeUp(GameState& /*state*/, int32_t /*mode*/) {}
    // The player pressed an available tool that cannot be used now.
    virtual void OnToolRefused(GameState& /*state*/, int32_t /*toolKind*/) {}
    // Collected symbols would have pushed the tournament's clock below zero.
    virtual void OnTimeOverflowScore(GameState& /*state*/, int32_t /*points*/) {}
    virtual void OnTournamentScoreRecorded(GameState& /*state*/, int64_t /*score*/) {}
};

}  // namespace Ombrion
