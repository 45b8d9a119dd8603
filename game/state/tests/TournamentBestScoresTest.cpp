/*
 * Checks how ReadSavedBestScores turns saved text into a SavedBestScores: which items become
 * records, how many are counted as malformed, and how many are dropped once the list passes
 * kMaxSavedBestScores. A small helper writes record lists back into the same text form, and a
 * plain sort-and-trim reference gives the expected result.
 */
#include "game/state/TournamentBestScores.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/StringUtils.h"

namespace Ombrion {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes records as "score,time" items joined by ';', the form ReadSavedBestScores reads; an empty
// list gives an empty string.
std::string JoinItems(const std::vector<TournamentScoreRecord>& records) {
    std::string text;
    for (const TournamentScoreRecord& record : records) {
        text += (text.empty() ? "" : ";") + kol::Int64ToString(record.score) + "," +
                kol::Int64ToString(record.time);
    }
    return text;
}

TEST(TournamentBestScores, ItemsWithoutTwoNumbersAreCountedAndSkipped) {
    // Of the six items, the empty one, "7" and "x,3" make up the three malformed ones, "8,9,10" is
    // kept as 8,9, and a negative score reads as it stands.
    const SavedBestScores scores = ReadSavedBestScores("5,100;;7;x,3;8,9,10;-4,2");
    EXPECT_THAT(scores.records, ElementsAre(TournamentScoreRecord{5, 100}, TournamentScoreRecord{8, 9},
                                            TournamentScoreRecord{-4, 2}));
    EXPECT_EQ(scores.malformed, 3u);
    EXPECT_EQ(scores.dropped, 0u);

    // An empty string holds no items at all, so nothing counts as malformed, unlike an empty item
    // between two separators.
    const SavedBestScores none = ReadSavedBestScores("");
    EXPECT_THAT(none.records, IsEmpty());
    EXPECT_EQ(none.malformed, 0u);
}

// Beyond the bound the highest scores stay, in the order the save holds them
// (its last is the player's latest), ties taken first come first.
TEST(TournamentBestScores, AListBeyondTheBoundKeepsItsHighestInItsOrder) {
    // Each count is set relative to the bound: above it, far above it, or exactly at it, where
    // nothing may be dropped.
    const struct {
        const char* what;
        size_t count;
        int64_t (*score)(size_t index);
    } cases[] = {
        {"scores in a shuffled order", 5 * kMaxSavedBestScores / 2,
         [](size_t index) { return static_cast<int64_t>(index * 7919 % 2500) + 1; }},
        {"one score throughout", 3 * kMaxSavedBestScores / 2, [](size_t) { return int64_t{5}; }},
        {"rising scores", 4 * kMaxSavedBestScores + 1,
         [](size_t index) { return static_cast<int64_t>(index); }},
        {"exactly the bound", kMaxSavedBestScores,
         [](size_t index) { return static_cast<int64_t>(index % 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TournamentScoreRecord> saved;
        for (size_t index = 0; index < c.count; ++index) {
            // The time is the item's place, so sorting by time gives back the save's order.
            saved.push_back({c.score(index), static_cast<int64_t>(index)});
        }
        // The plain reference: sorted by score, highest first, ties by their place.
        std::vector<TournamentScoreRecord> ranked = saved;
        // stable_sort keeps tied scores in their place order, so with one score throughout the
        // earliest kMaxSavedBestScores items win.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return a.score > b.score; });
        ranked.resize(std::min(ranked.size(), kMaxSavedBestScores));
        // After the highest are trimmed, the survivors go back into save order. With rising
        // scores, for example, the last kMaxSavedBestScores items remain, oldest first.
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.time < b.time; });

        const SavedBestScores scores = ReadSavedBestScores(JoinItems(saved));
        EXPECT_EQ(scores.records, ranked);
        // Each record beyond the bound that is not kept counts as dropped.
        EXPECT_EQ(scores.dropped, c.count - ranked.size());
        EXPECT_EQ(scores.malformed, 0u);
    }
}

}  // namespace
}  // namespace Ombrion
