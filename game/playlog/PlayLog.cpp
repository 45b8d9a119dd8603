/*
 * Owns the logs: three made with it that live as long as it does, and one log per kind of screen,
 * replaced whenever a screen is handed.
 */
#include "game/playlog/PlayLog.h"

namespace Ombrion {

PlayLog::PlayLog(kol::ScreenManager& manager, GameState& state)
    : state_(state), popups_(manager), adventureEvents_(state), tournamentEvents_(state, manager) {}

PlayLog::~PlayLog() = default;

void PlayLog::FollowAdventure(AdventureScreen& screen) {
    // The old log is destroyed before the new one subscribes, so two logs never follow one screen.
    adventure_.reset();
    adventure_ = std::make_unique<ModeScreenLog>(screen, state_);
}

void PlayLog::FollowTournament(TournamentScreen& screen) {
    tournament_.reset();
    tournament_ = std::make_unique<ModeScreenLog>(screen);
}

void PlayLog::FollowConstruction(ConstructionUIScreen& screen) {
    construction_.reset();
    construction_ = std::make_unique<ConstructionEventLog>(screen, state_);
}

void PlayLog::ForgetScreens() {
    adventure_.reset();
    tournament_.reset();
    construction_.reset();
}

}  // namespace Ombrion
