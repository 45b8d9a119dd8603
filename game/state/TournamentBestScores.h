#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/state/GameStateTournament.h"

namespace Ombrion {

// The most best scores of one player that a save gives: a save holding more
// (damaged, or edited) keeps its highest.
inline constexpr size_t kMaxSavedBestScores = 1000;

// What a saved "BestScores" text gives: items "score,time" separated by ";".
struct SavedBestScores {
    // The highest kMaxSavedBestScores items with two numbers, in the text's order.
    std::vector<TournamentScoreRecord> records;
    // Items without two numbers (empty items count; an empty text has none).
    size_t malformed = 0;
    // Items left out for the bound.
    size_t dropped = 0;
};

// Reads the text item by item, more numbers after the time ignored; never
// holds more than twice the bound of records at a time.
SavedBestScores ReadSavedBestScores(const std::string& text);

}  // namespace Ombrion
