#include "tools/kolboard/PlayingBoard.h"

#include "engine/core/app/ProgressInfo.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"
#include "game/state/GameStateTuning.h"

namespace Ombrion {

namespace {

// The level takes the place of the first level, or of the minigame's board,
// before the game state shares the tuning; the adventure then starts it as
// the game starts a level, picking its symbols from the seed.
kol::RefCounterPtr<Field> StartAsAdventureLevel(const kol::RefCounterPtr<Field>& level, uint32_t seed) {
    kol::ProgressInfo progress;
    const kol::RefCounterPtr<GameStateTuning> tuning = ReadGameStateTuning(progress);
    const size_t slot = level->IsMinigame() ? tuning->levelBoards.size() - 1 : 0;
    tuning->levelBoards[slot] = level;
    const auto state = kol::MakeRef<GameState>(tuning);
    state->Reset();
    GameStateAdventure& adventure = state->GetAdventure();
    kol::SeedRandom(seed);
    if (level->IsMinigame()) {
        adventure.StartMinigame(1);
        return adventure.GetMinigameRecord().board;
    }
    adventure.StartLevel(0);
    return adventure.GetMainRecord().board;
}

}  // namespace

PlayingBoard::PlayingBoard(const kol::RefCounterPtr<Field>& level, uint32_t seed)
    : seed_(seed), random_(seed) {
    logic_ = kol::MakeRef<MatchLogic>(StartAsAdventureLevel(level, seed), true, true, random_);
}

}  // namespace Ombrion
