/*
 * Parses a saved "score,time;…" text into records and counts the items that cannot be read. The
 * number of records kept is bounded by KeepHighest. That trim runs whenever the list reaches twice
 * the bound, and once more at the end, so memory stays bounded however long the text is. The
 * surviving records keep the text's order.
 */
#include "game/state/TournamentBestScores.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "engine/core/base/StringUtils.h"

namespace Ombrion {

namespace {

// One "score,time" item.
bool ReadScoreItem(std::string_view item, TournamentScoreRecord& out) {
    const size_t comma = item.find(',');
    if (comma == std::string_view::npos) {
        return false;
    }
    const std::string_view rest = item.substr(comma + 1);
    // Either conversion failing makes the item malformed. The time stops at a second comma, so
    // "120,45,9" gives score 120 and time 45.
    return kol::StringToInt64(std::string(item.substr(0, comma)), out.score) &&
           kol::StringToInt64(std::string(rest.substr(0, rest.find(','))), out.time);
}

// Keeps the kMaxSavedBestScores highest records in their order: those above
// the lowest score kept, then of that score as many as there is room for.
void KeepHighest(SavedBestScores& scores) {
    std::vector<TournamentScoreRecord>& records = scores.records;
    if (records.size() <= kMaxSavedBestScores) {
        return;
    }
    std::vector<int64_t> values;
    values.reserve(records.size());
    for (const TournamentScoreRecord& record : records) {
        values.push_back(record.score);
    }
    const auto lowestKept = values.begin() + static_cast<std::ptrdiff_t>(kMaxSavedBestScores - 1);
    // A descending nth_element puts the score at rank kMaxSavedBestScores at position
    // kMaxSavedBestScores − 1. As an illustration with a bound of 3: for 9, 5, 5, 5, 2 the
    // threshold is 5, one score lies above it, so room is 2 and two of the 5s are kept.
    std::nth_element(values.begin(), lowestKept, values.end(), std::greater<>());
    const int64_t threshold = *lowestKept;
    // At most bound − 1 scores lie strictly above the threshold, so this never underflows and
    // leaves room of at least 1.
    size_t roomAtThreshold = kMaxSavedBestScores - static_cast<size_t>(std::count_if(
                                                       records.begin(), records.end(),
                                                       [&](const auto& r) { return r.score > threshold; }));
    // remove_if keeps the survivors' relative order, and the predicate counts down the room left
    // at the threshold.
    const auto kept =
        std::remove_if(records.begin(), records.end(), [&](const TournamentScoreRecord& record) {
            if (record.score > threshold) {
                return false;
            }
            if (record.score == threshold && roomAtThreshold > 0) {
                --roomAtThreshold;
                return false;
            }
            return true;
        });
    // Adds up across the intermediate trims and the final one.
    scores.dropped += static_cast<size_t>(records.end() - kept);
    records.erase(kept, records.end());
}

}  // namespace

SavedBestScores ReadSavedBestScores(const std::string& text) {
    SavedBestScores scores;
    if (text.empty()) {
        return scores;
    }
    const std::string_view rest(text);
    size_t start = 0;
    // Using <= reads the item after the last ';' even when it is empty: "1,2;" gives one record
    // and one malformed item, and ";" gives two malformed items.
    while (start <= rest.size()) {
        // find returns npos when no ';' is left, so the min clamps the end to the text's size.
        const size_t end = std::min(rest.find(';', start), rest.size());
        TournamentScoreRecord record;
        if (!ReadScoreItem(rest.substr(start, end - start), record)) {
            ++scores.malformed;
        } else {
            scores.records.push_back(record);
            // Trimming back to the bound at twice the bound keeps the list from ever holding more
            // than 2 × kMaxSavedBestScores records.
            if (scores.records.size() == 2 * kMaxSavedBestScores) {
                KeepHighest(scores);
            }
        }
        start = end + 1;
    }
    KeepHighest(scores);
    return scores;
}

}  // namespace Ombrion
