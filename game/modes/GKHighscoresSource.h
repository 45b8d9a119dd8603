#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/PlatformServices.h"
#include "game/modes/HighscoresSource.h"
#include "game/state/GameState.h"

namespace Ombrion {

// The highscores of the platform's game social service. The service of this
// platform offers no leaderboard counts or ranges, so every count and range
// is answered unavailable; the selection is kept and passed on.
class GKHighscoresSource : public HighscoresSource,
                           public kol::GameSocialCenterEventSink,
                           public GameStateEventSink {
public:
    explicit GKHighscoresSource(const kol::RefCounterPtr<GameState>& state);

    // The service's alias, or the active player's name when it has none.
    std::string GetPlayerName() const override;
    void Request(int32_t scope, int32_t period) override;
    bool SupportsScopes() const override { return true; }
    bool IsSocial() const override { return true; }
    int32_t GetScope() const override { return scope_; }
    int32_t GetPeriod() const override { return period_; }
    void RequestCount() override;
    void RequestRange(int32_t first, int32_t last) override;

    // kol::GameSocialCenterEventSink
    void OnPlayerChanged() override;

    // GameStateEventSink
    void OnLevelStarted(GameState& state, int32_t mode) override;
    void OnTournamentScoreRecorded(GameState& state, int64_t score) override;

private:
    kol::RefCounterPtr<GameState> state_;
    // -1 until the first Request.
    int32_t scope_ = -1;
    int32_t period_ = -1;
    kol::EventSubscription socialSubscription_;
    kol::EventSubscription stateSubscription_;
};

}  // namespace Ombrion
