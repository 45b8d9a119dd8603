#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Ombrion {

// What kolboard prints for --help and after arguments it cannot use.
extern const char* const kBoardUsage;

// The arguments of one run of kolboard.
struct BoardArguments {
    // Print the usage and do nothing else.
    bool help = false;
    std::string levelPath;
    // The board's seed; none lets the clock choose one.
    std::optional<uint32_t> seed = std::nullopt;
    // Play the level as the adventure's first level on the adventure screen.
    bool adventure = false;
    // Play the level as every level of the tournament on the tournament screen.
    bool tournament = false;
    // In the adventure: zen play, without a time limit.
    bool zen = false;
    // In the adventure's timed play: the level's time limit in seconds, in
    // place of the one the game's tuning gives the first level; in the
    // tournament: every level's time limit.
    std::optional<uint32_t> timeLimit = std::nullopt;
    // In the adventure: every tool at level 1 and this balance in the bonus account.
    std::optional<uint32_t> toolBalance = std::nullopt;
    // Show the construction screen over the player's progress; no level file.
    bool construction = false;
    // In the construction: the player's stone count.
    std::optional<uint32_t> stones = std::nullopt;
    // In the construction: the unlocked buildings' blueprints are won.
    bool blueprints = false;

    friend bool operator==(const BoardArguments&, const BoardArguments&) = default;
};

// The arguments after the program's name: "--help" alone, or one level file
// with, before or after it, at most one "--seed <number>" and at most one
// mode: "--adventure", which allows at most one "--zen" or one
// "--time <seconds>", and at most one "--tools <balance>"; or "--tournament",
// which allows at most one "--time <seconds>". None for anything else: no
// file, two files, an unknown option, an option given twice, both modes,
// "--zen" or "--tools" without "--adventure", "--time" without a mode, "--zen"
// and "--time" together, a seed that is no whole number from 0 to 4294967295
// or a time that is none from 1 to 4294967295, or a balance that is none from
// 0 to 4294967295. Or "--construction" with no level file, at most one
// "--stones <count>" (0 to 2147483647) and at most one "--blueprints", which
// belong to it alone.
std::optional<BoardArguments> ParseBoardArguments(const std::vector<std::string>& args);

}  // namespace Ombrion
