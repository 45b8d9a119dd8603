#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Ombrion {

// The level screens' cheat that jumps to a level: these letters followed by
// the level's number (from 1).
inline constexpr const char kLevelJumpCheat[] = "lunkimeps";

// The level number of the command when it is the level-jump cheat; none for
// any other command. Text after the letters that is no number counts as 1.
std::optional<int64_t> ReadLevelJumpCheat(const std::string& command);

}  // namespace Ombrion
