/*
 * Maps a tool kind to its display name and to the part of its text ids.
 */
#include "game/state/ToolRecord.h"

#include <array>

namespace Ombrion {

std::string GetToolName(int32_t kind) {
    static const std::array<const char*, kToolCount> kNames = {
        "Breaktile", "Time", "Octopus", "Breakmany", "Bolt", "Slingshot", "Crown", "Wave", "Meteor"};
    if (kind < 0 || kind >= kToolCount) {
        return {};
    }
    return kNames[static_cast<size_t>(kind)];
}

std::string GetToolTextName(int32_t kind, bool timed) {
    // Only kinds 0 and 1 are shifted up by one: Breaktile 1, Time 2, Octopus 2, Breakmany 3,
    // Meteor 8.
    const int32_t number = kind <= ToolKind::Time ? kind + 1 : kind;
    if (kind != ToolKind::Time && kind != ToolKind::Octopus) {
        return std::to_string(number);
    }
    // The suffix follows the timed flag and not the kind, so the Octopus with timed true also
    // gives "2_timed".
    return std::to_string(number) + (timed ? "_timed" : "_zen");
}

}  // namespace Ombrion
