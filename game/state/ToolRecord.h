#pragma once

#include <cstdint>
#include <string>

namespace Ombrion {

// The nine tools. The Time tool serves the timed mode and the Octopus the zen
// mode; the two always share one level.
enum ToolKind : int32_t {
    Breaktile = 0,
    Time = 1,
    Octopus = 2,
    Breakmany = 3,
    Bolt = 4,
    Slingshot = 5,
    Crown = 6,
    Wave = 7,
    Meteor = 8,
};

inline constexpr int32_t kToolCount = 9;

// What the tools panel and the launcher know of one tool.
struct ToolRecord {
    // Taken from the current mode's bonus account when the tool is used.
    int32_t cost = 0;
    // The tool runs as soon as its panel slot is clicked instead of being dropped on the board.
    bool runByClick = false;
    // Cooldown after a use, seconds.
    float reuseTime = 0.0f;
    // 0 locked, 1 normal, 2 upgraded.
    int32_t level = 0;
};

// "Breaktile", "Time", "Octopus", "Breakmany", "Bolt", "Slingshot", "Crown",
// "Wave", "Meteor" for 0 to 8; "" for any other value.
std::string GetToolName(int32_t kind);
// The part of a tool's text ids that names it ("ToolTooltips/Tool<part>_...",
// "howtoplay_tool<part>_normal"): its number, kind + 1 for the Breaktile and
// the Time tool, else the kind, so that the Time tool and the Octopus share
// 2; for those two the mode of play follows, "_timed" or "_zen".
std::string GetToolTextName(int32_t kind, bool timed);

}  // namespace Ombrion
