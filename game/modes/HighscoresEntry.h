#pragma once

#include <cstdint>
#include <string>

namespace Ombrion {

// One line of a highscore list. Lists are ordered by score, highest first.
struct HighscoresEntry {
    // An entry of the active player.
    static constexpr uint32_t kActivePlayer = 1;
    // The line of the score now being played.
    static constexpr uint32_t kCurrentLine = 2;
    // The last entry made for the active player.
    static constexpr uint32_t kLatestOfActivePlayer = 4;

    // 1-based place in the whole list; 0 for an empty line.
    int32_t rank = 0;
    std::string name;
    int64_t score = 0;
    // When the score was made, in seconds since 1970-01-01 UTC.
    int64_t time = 0;
    uint32_t flags = 0;

    friend bool operator==(const HighscoresEntry&, const HighscoresEntry&) = default;
};

}  // namespace Ombrion
