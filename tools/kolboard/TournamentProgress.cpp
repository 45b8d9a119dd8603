#include "tools/kolboard/TournamentProgress.h"

#include <algorithm>

#include "engine/core/app/ProgressInfo.h"
#include "game/state/GameStateTuning.h"

namespace Ombrion {

kol::RefCounterPtr<GameState> MakeTournamentProgress(const kol::RefCounterPtr<Field>& level,
                                                     std::optional<uint32_t> timeLimit) {
    kol::ProgressInfo progress;
    const kol::RefCounterPtr<GameStateTuning> tuning = ReadGameStateTuning(progress);
    // Level k plays board k modulo LevelCount, or the first board when there is none.
    const auto boards = static_cast<size_t>(std::max(tuning->levelCount, 1));
    std::fill_n(tuning->levelBoards.begin(), boards, level);
    if (timeLimit) {
        tuning->tournament.levelTimeA = static_cast<float>(*timeLimit);
        tuning->tournament.levelTimeB = 0.0f;
    }
    return kol::MakeRef<GameState>(tuning);
}

}  // namespace Ombrion
