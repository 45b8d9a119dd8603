#pragma once

#include <string>

#include "engine/core/io/XmlNode.h"
#include "tools/kollevels/LevelRecipe.h"

namespace kol::impl {

// The largest playing area a level file may describe: the game adds a margin
// column on each side and a margin row on top, the level file keeps a free row
// underneath, and the game's grid holds at most 100 slots each way.
inline constexpr int32_t kMaxRecipeWidth = 98;
inline constexpr int32_t kMaxRecipeHeight = 98;

// Reads a level recipe (data/levels/README.md): a "Level" element with the
// board drawn in "Tiles" and the optional "Marks" drawn over it. The minigame
// flag is the caller's: it comes from the recipe's file name. A recipe that
// breaks a rule throws kol::Exception naming the file, the element and, for a
// drawing, the row and column.
LevelRecipe ReadLevelRecipe(const XmlNode& root, const std::string& fileName, bool minigame);

}  // namespace kol::impl
