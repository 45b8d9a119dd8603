/*
 * Builds a player, refusing a name that is empty once its blanks are trimmed.
 */
#include "engine/core/app/Player.h"

#include "engine/core/base/Exception.h"

namespace kol {

Player::Player(const Guid& id, const std::string& name) : id_(id), name_(TrimName(name)) {
    if (name_.empty()) {
        ThrowException("Error creating new player with empty name.");
    }
}

// For "  Ann  ": first is 2 and the last non-blank is 4, giving substr(2, 3) == "Ann".
std::string Player::TrimName(const std::string& name) {
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    return name.substr(first, name.find_last_not_of(' ') + 1 - first);
}

}  // namespace kol
