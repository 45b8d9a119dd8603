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
    std::optional<uint32_t> seed;
    // Play the level as the adventure's first level on the adventure screen.
    bool adventure = false;
    // In the adventure: zen play, without a time limit.
    bool zen = false;
    // In the adventure's timed play: the level's time limit in seconds, in
    // place of the one the game's tuning gives the first level.
    std::optional<uint32_t> timeLimit;
    // In the adventure: every tool at level 1 and this balance in the bonus account.
    std::optional<uint32_t> toolBalance;
};

// The arguments after the program's name: "--help" alone, or one level file
// with, before or after it, at most one "--seed <number>" and at most one
// "--adventure", which alone allows at most one "--zen" or one
// "--time <seconds>", and at most one "--tools <balance>". None for anything else: no file, two files, an
// unknown option, an option given twice, "--zen" or "--time" without "--adventure", both together, a seed
// that is no whole number from 0 to 4294967295 or a time that is none from 1 to 4294967295, or a balance that
// is none from 0 to 4294967295.
std::optional<BoardArguments> ParseBoardArguments(const std::vector<std::string>& args);

}  // namespace Ombrion
