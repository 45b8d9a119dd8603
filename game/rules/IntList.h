#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Ombrion {

// Lists of integers as the saved field and the game modes write them:
// decimal values separated by "," without blanks.
std::string JoinIntList(const std::vector<int32_t>& values);

// Reads a list written by JoinIntList. Blanks around a piece are ignored; a
// piece that is not an integer, and the empty piece after a trailing ",",
// read as the fallback. An empty text gives an empty list.
std::vector<int32_t> ParseIntList(int32_t fallback, const std::string& text);

// At most the first three values (the three resource symbols of a board's symbol list).
std::vector<int32_t> CopyFirstThreeValues(const std::vector<int32_t>& values);

}  // namespace Ombrion
