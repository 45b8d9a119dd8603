/*
 * Yields the number after the cheat letters for a command that starts with them, and nothing for
 * other commands; a tail that does not parse gives level 1.
 */
#include "game/modes/LevelJumpCheat.h"

#include <string_view>

#include "engine/core/base/StringUtils.h"

namespace Ombrion {

std::optional<int64_t> ReadLevelJumpCheat(const std::string& command) {
    const std::string_view letters = kLevelJumpCheat;
    if (!command.starts_with(letters)) {
        return std::nullopt;
    }
    return kol::ParseStrictNumber<int64_t>(std::string_view(command).substr(letters.size())).value_or(1);
}

}  // namespace Ombrion
