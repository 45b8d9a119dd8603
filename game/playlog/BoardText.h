#pragma once

#include <string>

#include "game/rules/Field.h"

namespace Ombrion {

// The board's cells as one line of text, for whoever drives a program of the
// game to read from its log: the grid's rows from the top, margins included, joined by
// " / "; in a row the cells from x = 0, joined by " ". A slot without a cell
// to play on (a hole, a border or a margin) is "#"; a real cell is its
// symbol's code (0 when empty), followed by "t<n>" while n tile layers are
// left and "c<n>" while n chains hold it.
std::string DescribeBoard(const Field& board);

}  // namespace Ombrion
