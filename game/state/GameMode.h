#pragma once

#include <cstdint>
#include <string>

namespace Ombrion {

// The mode that game events, bonus accounts and level states belong to.
enum GameMode : int32_t {
    Adventure = 0,
    Tournament = 1,
};

inline constexpr int32_t kGameModeCount = 2;

// "adventure", "tournament", or "" for any other value: the element names of
// the saved accounts and statistics.
std::string GetModeName(int32_t mode);

}  // namespace Ombrion
