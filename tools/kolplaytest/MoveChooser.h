#pragma once

#include <vector>

#include "engine/core/base/Random.h"
#include "game/rules/CellPosition.h"
#include "game/rules/MatchLogic.h"

namespace Ombrion {

enum class PlayerModel {
    // The move with the best immediate gain, as the rules' hint search weighs it.
    Greedy,
    // Any swap the rules accept, all equally likely.
    Random,
};

const char* PlayerModelName(PlayerModel model);

struct Move {
    CellPosition from;
    CellPosition to;

    bool operator==(const Move&) const = default;
};

// Every swap of neighbours (rightward and downward, in row order) that the
// rules would carry out: both cells movable, and a line made or a joker moved.
std::vector<Move> ListAcceptedSwaps(MatchLogic& logic);

// The model's move on a board at rest; false when it finds none.
bool ChooseMove(PlayerModel model, MatchLogic& logic, kol::RandomGenerator& random, Move& move);

}  // namespace Ombrion
