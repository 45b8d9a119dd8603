#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "game/modes/HighscoresSource.h"
#include "game/state/GameState.h"
#include "game/state/GameStateTournament.h"
#include "game/state/TournamentBestScores.h"

namespace Ombrion {

// The highscores of the player profiles of this machine: the active player's
// best tournament scores from the running progress, every other player's from
// the newest save slot. Those slots are read as untrusted input and never
// written: an unreadable slot adds nothing, a malformed score is skipped, and
// each player adds at most kMaxScoresPerPlayer entries.
class ProfilesHighscoresSource : public HighscoresSource,
                                 public GameStateEventSink,
                                 public kol::PlayerManagerEventSink {
public:
    // Bounds what one slot can add to the list; the best scores are kept.
    static constexpr size_t kMaxScoresPerPlayer = kMaxSavedBestScores;

    // Builds the list at once.
    explicit ProfilesHighscoresSource(const kol::RefCounterPtr<GameState>& state);

    // The active player's name.
    std::string GetPlayerName() const override;
    // Rebuilds the list whatever the selection.
    void Request(int32_t scope, int32_t period) override;
    bool SupportsScopes() const override { return false; }
    bool IsSocial() const override { return false; }
    int32_t GetScope() const override { return kDefaultScope; }
    int32_t GetPeriod() const override { return kDefaultPeriod; }
    void RequestCount() override;
    // Both ends are held within the list's ranks.
    void RequestRange(int32_t first, int32_t last) override;

    // The whole list, ranked.
    const std::vector<HighscoresEntry>& GetEntries() const { return entries_; }

    // GameStateEventSink
    void OnProgressLoaded(GameState& state) override;
    void OnTournamentScoreRecorded(GameState& state, int64_t score) override;

    // kol::PlayerManagerEventSink
    void OnPlayersReloaded(kol::PlayerManager& manager) override;
    void OnPlayerRemoved(kol::PlayerManager& manager, const kol::RefCounterPtr<kol::Player>& player) override;

private:
    void AddActivePlayer();
    void AddSavedPlayer(const kol::Player& player);
    void AddEntries(const std::string& name, const std::vector<TournamentScoreRecord>& records,
                    uint32_t flags);
    void Rank();

    kol::RefCounterPtr<GameState> state_;
    std::vector<HighscoresEntry> entries_;
    kol::EventSubscription stateSubscription_;
    kol::EventSubscription managerSubscription_;
};

}  // namespace Ombrion
