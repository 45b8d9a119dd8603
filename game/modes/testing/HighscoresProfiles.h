#pragma once

#include <string>
#include <vector>

#include "engine/core/app/Player.h"
#include "engine/core/app/PlayerManager.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "game/state/GameState.h"

namespace Ombrion::testing {

// The player profiles of a machine in a temporary folder: an active player
// "Anna" with a game state over the small tuning, and other players whose
// newest save slot holds whatever a test writes there. Resets the framework
// singletons when it goes.
class HighscoresProfiles {
public:
    HighscoresProfiles();
    ~HighscoresProfiles();
    HighscoresProfiles(const HighscoresProfiles&) = delete;
    HighscoresProfiles& operator=(const HighscoresProfiles&) = delete;

    // The text of a newest save slot whose tournament holds the best scores.
    static std::string MakeSlot(const std::string& bestScores);
    // "score,time" items joined by ";", the times 1000 + index.
    static std::string JoinScores(const std::vector<int64_t>& scores);

    // A new player whose newest save slot holds the bytes.
    kol::RefCounterPtr<kol::Player> AddPlayer(const std::string& name, const std::string& slot);
    // A new player without any save slot.
    kol::RefCounterPtr<kol::Player> AddPlayerWithoutSlot(const std::string& name);
    std::string SlotPath(const kol::Player& player) const;

    // Sets the active player's best scores in the running progress.
    void SetActiveScores(const std::vector<int64_t>& scores);

    kol::PlayerManager& GetManager() const { return *manager_; }
    const kol::RefCounterPtr<GameState>& GetState() const { return state_; }
    const kol::RefCounterPtr<kol::Player>& GetActivePlayer() const { return active_; }

private:
    kol::testing::TemporaryFolder folder_;
    kol::testing::ScopedEnvironment environment_;
    kol::PlayerManager* manager_ = nullptr;
    kol::RefCounterPtr<kol::Player> active_;
    kol::RefCounterPtr<GameState> state_;
};

}  // namespace Ombrion::testing
