/*
 * Writes info-level debug-log lines when a tournament level starts, is solved or runs out of time,
 * and when the tournament end popup is shown. The constructor subscribes the object to the game
 * state's events and to the screen manager's screen events. Both subscriptions are members, so
 * they last exactly as long as the object. The state callbacks ignore every mode other than the
 * tournament and read the level and time limit from the state at the moment each event arrives.
 */
#include "game/playlog/TournamentEventLog.h"

#include "engine/core/base/Log.h"
#include "engine/core/base/StringUtils.h"
#include "game/modes/TournamentEndPopup.h"
#include "game/state/GameMode.h"
#include "game/state/GameStateTournament.h"

namespace Ombrion {

namespace {

// The level's number as the player counts: the first level is 1.
int32_t LevelNumber(const GameState& state) {
    return state.GetTournament().GetLevel() + 1;
}

}  // namespace

// Each cast selects the base for one subscription: the class derives from both sink interfaces, so
// `this` must be narrowed to the one each event source expects.
TournamentEventLog::TournamentEventLog(GameState& state, kol::ScreenManager& manager)
    : stateSubscription_(state, static_cast<GameStateEventSink*>(this)),
      screenSubscription_(manager.GetScreenEvents(), static_cast<kol::ScreenEventSink*>(this)) {}

void TournamentEventLog::OnLevelStarted(GameState& state, int32_t mode) {
    // Level events of every mode reach this sink, so this return keeps the log limited to
    // tournament play.
    if (mode != GameMode::Tournament) {
        return;
    }
    kol::GetDebugLog(kol::LogSeverityInfo)
        << "Tournament level " << LevelNumber(state) << " starts with a time limit of "
        << kol::FloatToString(state.GetTournament().GetTimeLimit()) << " s.";
}

void TournamentEventLog::OnLevelSolved(GameState& state, int32_t mode) {
    if (mode == GameMode::Tournament) {
        kol::GetDebugLog(kol::LogSeverityInfo) << "Tournament level " << LevelNumber(state) << " is solved.";
    }
}

void TournamentEventLog::OnTimeUp(GameState& state, int32_t mode) {
    if (mode == GameMode::Tournament) {
        kol::GetDebugLog(kol::LogSeverityInfo)
            << "The time of tournament level " << LevelNumber(state) << " is up.";
    }
}

void TournamentEventLog::OnScreenShown(kol::Screen* screen) {
    // The cast yields null for every other screen type, so only the end popup is logged. The score
    // is read from the popup's displayed text, not from the game state.
    if (const auto* popup = dynamic_cast<const TournamentEndPopup*>(screen)) {
        kol::GetDebugLog(kol::LogSeverityInfo)
            << "The end popup shows the score " << popup->GetScoreText().GetTextGraphic().GetText() << ".";
    }
}

}  // namespace Ombrion
