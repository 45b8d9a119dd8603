#pragma once

#include <string>

namespace kol::impl {

// Reads a written level file as the game does and refuses a board that play
// could never finish: a real cell that no generator's fall reaches (chains
// and building stones aside), and on an adventure board no generator with a
// real cell straight below, which alone can drop the stone that ends the
// level. Throws kol::Exception naming the recipe's file, the element and,
// for a cell, its row and column in the recipe's drawing.
void CheckLevelPlayable(const std::string& levelText, const std::string& fileName);

}  // namespace kol::impl
