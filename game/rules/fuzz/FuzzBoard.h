#pragma once

#include "engine/core/base/Random.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/MatchLogicTuning.h"

namespace Ombrion::fuzz {

// Plays a board as the game does: builds the match logic on it (which fills
// it), finds the hint and makes that swap, and lets the board settle or, for a
// minigame, run a few frames. The random generator is seeded, so a finding
// replays.
inline void PlayBoard(const kol::RefCounterPtr<Field>& field) {
    kol::RandomGenerator random(1);
    const kol::RefCounterPtr<MatchLogic> logic(
        new MatchLogic(field, true, true, MatchLogicTuning{3, 4}, random));
    CellPosition from;
    CellPosition to;
    if (logic->FindPossibleMove(from, to)) {
        logic->TrySwap(from, to);
    }
    for (int frame = 0; frame < 3; ++frame) {
        if (field->IsMinigame()) {
            logic->Update(0.5f, false);
        } else {
            logic->Settle();
        }
    }
}

}  // namespace Ombrion::fuzz
