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
};

// The arguments after the program's name: "--help" alone, or one level file
// with at most one "--seed <number>" before or after it. None for anything
// else: no file, two files, an unknown option, a seed that is missing, given
// twice or no whole number from 0 to 4294967295.
std::optional<BoardArguments> ParseBoardArguments(const std::vector<std::string>& args);

}  // namespace Ombrion
