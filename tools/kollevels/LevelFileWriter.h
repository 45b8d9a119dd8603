#pragma once

#include <string>

#include "tools/kollevels/LevelRecipe.h"

namespace kol::impl {

// The text of the level file the game reads for a recipe: "Field" with one
// "Cell" per real cell (its generator type, chains as "lock" and tile layers
// as a "Group" whose "tile" counts one more), "Balls" with an entry per
// building stone, and "State" for the minigame. The game's grid adds a margin
// column on the left and a margin row on top, so the recipe's top-left cell is
// x = 1, y = 1. The comment names the recipe the file was made from.
std::string WriteLevelFile(const LevelRecipe& recipe, const std::string& recipeName);

}  // namespace kol::impl
