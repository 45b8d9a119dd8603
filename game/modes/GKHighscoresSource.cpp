/*
 * Serves highscores from the platform's social service. Request stores the scope and period, asks
 * the service for scores and tells listeners to reset, while counts and ranges are answered
 * unavailable at once. The stored selection is requested again when a tournament level starts or a
 * tournament score is recorded, and listeners reset when the service's player changes.
 */
#include "game/modes/GKHighscoresSource.h"

#include "engine/core/app/PlayerManager.h"
#include "game/state/GameMode.h"

namespace Ombrion {

// stateSubscription_ dereferences state_, which is declared and so set before it.
GKHighscoresSource::GKHighscoresSource(const kol::RefCounterPtr<GameState>& state)
    : state_(state),
      socialSubscription_(*kol::GameSocialCenter::GetInstance(), this),
      stateSubscription_(*state_, this) {}

std::string GKHighscoresSource::GetPlayerName() const {
    const std::string alias = kol::GameSocialCenter::GetInstance()->GetPlayerAlias();
    if (!alias.empty()) {
        return alias;
    }
    return kol::PlayerManager::GetInstance()->GetActivePlayer()->GetName();
}

void GKHighscoresSource::Request(int32_t scope, int32_t period) {
    scope_ = scope;
    period_ = period;
    // The service takes the period first and the scope second, the reverse of Request's own order.
    kol::GameSocialCenter::GetInstance()->RequestScores(period_, scope_);
    Fire(&HighscoresSourceEventSink::OnHighscoresReset, *this);
}

void GKHighscoresSource::RequestCount() {
    Fire(&HighscoresSourceEventSink::OnHighscoresUnavailable, *this);
}

void GKHighscoresSource::RequestRange(int32_t /*first*/, int32_t /*last*/) {
    Fire(&HighscoresSourceEventSink::OnHighscoresUnavailable, *this);
}

void GKHighscoresSource::OnPlayerChanged() {
    Fire(&HighscoresSourceEventSink::OnHighscoresReset, *this);
}

void GKHighscoresSource::OnLevelStarted(GameState& /*state*/, int32_t mode) {
    if (mode == GameMode::Tournament) {
        // Before any Request this passes -1 for both scope and period.
        Request(scope_, period_);
    }
}

void GKHighscoresSource::OnTournamentScoreRecorded(GameState& /*state*/, int64_t /*score*/) {
    Request(scope_, period_);
}

}  // namespace Ombrion
