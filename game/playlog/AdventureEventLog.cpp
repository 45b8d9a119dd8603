/*
 * Turns the progress's level events into lines of the debug log for adventure play only. Each
 * handler first drops events of other modes, and every line numbers the level from the adventure's
 * main record.
 */
#include "game/playlog/AdventureEventLog.h"

#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"
#include "game/state/GameMode.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {

namespace {

// The level's number as the player counts: the first level is 1.
int32_t LevelNumber(const GameState& state) {
    // The record counts levels from 0, so record level 0 is told as "Level 1".
    return state.GetAdventure().GetMainRecord().level + 1;
}

}  // namespace

AdventureEventLog::AdventureEventLog(GameState& state)
    : stateSubscription_(state, static_cast<GameStateEventSink*>(this)) {}

void AdventureEventLog::OnLevelStarted(GameState& state, int32_t mode) {
    // Levels of other modes, the tournament's among them, are left to their own logs.
    if (mode != GameMode::Adventure) {
        return;
    }
    const GameStateAdventure& adventure = state.GetAdventure();
    // Only timed play tells a limit, formatted by FloatToString; zen play reads "without a time
    // limit".
    const std::string limit =
        adventure.IsTimedMode()
            ? "with a time limit of " + kol::FloatToString(adventure.GetTimeLimit()) + " s"
            : "without a time limit";
    kol::GetDebugLog(kol::LogSeverityInfo) << "Level " << LevelNumber(state) << " starts " << limit << ".";
}

void AdventureEventLog::OnLevelSolved(GameState& state, int32_t mode) {
    if (mode != GameMode::Adventure) {
        return;
    }
    kol::GetDebugLog(kol::LogSeverityInfo) << "Level " << LevelNumber(state) << " is solved.";
}

void AdventureEventLog::OnTimeUp(GameState& state, int32_t mode) {
    if (mode != GameMode::Adventure) {
        return;
    }
    kol::GetDebugLog(kol::LogSeverityInfo) << "The time of level " << LevelNumber(state) << " is up.";
}

}  // namespace Ombrion
