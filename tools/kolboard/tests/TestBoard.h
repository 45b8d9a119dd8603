#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/rules/CellPosition.h"
#include "game/rules/MatchLogic.h"

namespace Ombrion::testing {

// The board of the whole-program tests and the seed they play it with.
inline constexpr uint32_t kTestSeed = 9;
std::string GetTestBoardPath();

// Points the resource loader at the game's data as the build lays it out and
// installs the game edition, as kolboard's start does.
void UseShippedData();

// Two moves on a board at rest: the best one the rules know, and the first
// in row order (a cell's swap to the right before its swap down) whose two
// movable cells make no line.
struct KnownMoves {
    CellPositionPair matching;
    CellPositionPair rejected;
};
KnownMoves FindKnownMoves(MatchLogic& logic);

// The board of chains and tiles of the whole-program tests: chains of one
// and of two levels beside tiles of one and of two levels.
std::string GetChainsBoardPath();

// The first swap in row order (a cell's swap to the right before its swap
// down) whose lines cover a chained cell and a cell with a tile and no
// chain: it breaks a chain level and takes a tile level. Fails the test and
// answers nothing when the board has none.
std::optional<CellPositionPair> FindChainAndTileMove(MatchLogic& logic);

}  // namespace Ombrion::testing
