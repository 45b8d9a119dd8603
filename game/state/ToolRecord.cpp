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

}  // namespace Ombrion
