/*
 * Snapshots the adventure's current level as a SolvedLevel and credits its reward.
 * CreditSolvedLevel passes the snapshot and the adventure bonus account's balance to the counter's
 * Start, and stores what Start returns as the new balance.
 */
#include "game/modes/SolvedLevelReward.h"

#include <cstddef>

#include "game/state/BonusAccountState.h"
#include "game/state/GameMode.h"

namespace Ombrion {

SolvedLevel ReadSolvedLevel(const GameStateAdventure& adventure) {
    SolvedLevel level;
    level.levelIndex = adventure.GetCurrentRecord().level;
    level.timed = adventure.IsTimedMode();
    level.timeLimit = adventure.GetTimeLimit();
    level.payLimit = adventure.GetBonusPayLimit();
    level.elapsed = adventure.GetElapsedTime();
    // The number of goals comes from the size of SolvedLevel's array, with one query per goal
    // index.
    for (size_t index = 0; index < level.goalsReached.size(); ++index) {
        level.goalsReached[index] = adventure.IsResourceGoalReached(static_cast<int32_t>(index));
    }
    return level;
}

bool CreditSolvedLevel(GameState& state, LevelRewardCounter& counter) {
    const GameStateAdventure& adventure = state.GetAdventure();
    // The counter is not started and the account is left unchanged.
    if (adventure.IsMinigameActive()) {
        return false;
    }
    BonusAccountState& account = state.GetBonusAccount(GameMode::Adventure);
    account.SetAccount(counter.Start(ReadSolvedLevel(adventure), account.GetAccount()));
    return true;
}

}  // namespace Ombrion
