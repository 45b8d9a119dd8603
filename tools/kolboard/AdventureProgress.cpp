/*
 * Builds a fresh progress for playing one level as the adventure's first. It reads the tuning,
 * puts the level's board in the first level's slot and can prepend a time range for that level. It
 * then makes the state, keeps it out of the profile, seeds the generator before Reset so the board
 * drawn follows the seed, and sets timed or zen play and the optional tools.
 */
#include "tools/kolboard/AdventureProgress.h"

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Random.h"
#include "game/state/BonusAccountState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateTuning.h"

namespace Ombrion {

namespace {

constexpr int32_t kFirstLevelNumber = 1;

// The first range of the level-time formula holding a level wins, so a range
// of the first level alone put before the others gives it the limit.
void LimitFirstLevelTime(AdventureTuning& adventure, uint32_t seconds) {
    // With a limit of 90, the range runs from level 1 to level 1 with 90.0f.
    const LevelFormulaRange firstLevel{kFirstLevelNumber, kFirstLevelNumber, static_cast<float>(seconds),
                                       0.0f};
    adventure.levelTime.insert(adventure.levelTime.begin(), firstLevel);
}

}  // namespace

kol::RefCounterPtr<GameState> MakeAdventureProgress(const kol::RefCounterPtr<Field>& level,
                                                    const AdventurePlay& play, uint32_t seed) {
    kol::ProgressInfo progress;
    const kol::RefCounterPtr<GameStateTuning> tuning = ReadGameStateTuning(progress);
    // Slot 0 is the first level, the one the reset adventure stands at.
    tuning->levelBoards[0] = level;
    if (play.timeLimit) {
        LimitFirstLevelTime(tuning->adventure, *play.timeLimit);
    }
    const auto state = kol::MakeRef<GameState>(tuning);
    state->KeepOutOfProfile();
    kol::SeedRandom(seed);
    state->Reset();
    state->GetAdventure().SetTimedMode(!play.zen);
    if (play.toolBalance) {
        state->SetAllToolLevels(1);
        BonusAccountState& account = state->GetBonusAccount(GameMode::Adventure);
        account.SetAccount(*play.toolBalance);
        // Both the account and its remembered value get the same balance.
        account.SetRememberedAccount(*play.toolBalance);
    }
    return state;
}

}  // namespace Ombrion
