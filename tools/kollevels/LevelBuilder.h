#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace kol::impl {

// The recipe of the minigame's board; its level file follows the last adventure level.
inline constexpr const char* kMinigameRecipeName = "minigame.xml";

// The name of a level file as the game asks for it, with the extension:
// "Level_" and the number written with at least three digits.
std::string GetLevelFileName(int32_t fileNumber);

// Writes one level file per recipe of the folder into the output folder: the
// adventure recipes "<number>_<words>.xml" (numbers 1 to n, each once, words
// of lower-case letters, digits and "_") become Level_001.xml to the n-th
// file, and the recipe "minigame.xml" the file n + 1. Logs one line per level.
// Throws, naming the recipe's file, for a bad recipe or file name, a board
// that play could never finish (CheckLevelPlayable), a missing or repeated
// number, a missing minigame recipe and a file that cannot be written.
void BuildLevels(const std::string& recipeFolder, const std::string& outputFolder, std::ostream& log);

}  // namespace kol::impl
