/*
 * Writes lines to the debug log as the adventure's level starts, is solved or runs out of time,
 * and as popups open and close. The constructor subscribes the object both to the game state's
 * events and to the screen manager's screen events. Each handler reads the level from the state it
 * is passed and names a popup by its settings path.
 */
#include "tools/kolboard/AdventureEventLog.h"

#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"
#include "engine/stdscreens/TModalScreen.h"
#include "game/state/GameStateAdventure.h"

namespace Ombrion {

namespace {

// The level's number as the player counts: the first level is 1.
int32_t LevelNumber(const GameState& state) {
    // The main record counts levels from 0, so a record of 0 logs as level 1.
    return state.GetAdventure().GetMainRecord().level + 1;
}

// The screen as a popup; null for a screen that is no popup.
const kol::TModalScreen* AsPopup(kol::Screen* screen) {
    // A dynamic_cast of a null pointer also gives null, so a null screen logs nothing.
    return dynamic_cast<const kol::TModalScreen*>(screen);
}

}  // namespace

// Each cast hands its subscription the matching sink base of this object.
AdventureEventLog::AdventureEventLog(GameState& state, kol::ScreenManager& manager)
    : stateSubscription_(state, static_cast<GameStateEventSink*>(this)),
      screenSubscription_(manager.GetScreenEvents(), static_cast<kol::ScreenEventSink*>(this)) {}

void AdventureEventLog::OnLevelStarted(GameState& state, int32_t /*mode*/) {
    const GameStateAdventure& adventure = state.GetAdventure();
    // The mode argument goes unused; timed or zen play is read from the adventure itself.
    const std::string limit =
        adventure.IsTimedMode()
            ? "with a time limit of " + kol::FloatToString(adventure.GetTimeLimit()) + " s"
            : "without a time limit";
    kol::GetDebugLog(kol::LogSeverityInfo) << "Level " << LevelNumber(state) << " starts " << limit << ".";
}

void AdventureEventLog::OnLevelSolved(GameState& state, int32_t /*mode*/) {
    kol::GetDebugLog(kol::LogSeverityInfo) << "Level " << LevelNumber(state) << " is solved.";
}

void AdventureEventLog::OnTimeUp(GameState& state, int32_t /*mode*/) {
    kol::GetDebugLog(kol::LogSeverityInfo) << "The time of level " << LevelNumber(state) << " is up.";
}

void AdventureEventLog::OnScreenShown(kol::Screen* screen) {
    if (const kol::TModalScreen* popup = AsPopup(screen)) {
        kol::GetDebugLog(kol::LogSeverityInfo) << "The popup " << popup->GetSettingsPath() << " is shown.";
    }
}

void AdventureEventLog::OnScreenClose(kol::Screen* screen) {
    if (const kol::TModalScreen* popup = AsPopup(screen)) {
        kol::GetDebugLog(kol::LogSeverityInfo) << "The popup " << popup->GetSettingsPath() << " closes.";
    }
}

}  // namespace Ombrion
