/*
 * A HighscoresSource for tests that answers from a fixed entry list during the call itself.
 * Request fires a reset, RequestCount fires the list size, and RequestRange fires the entries
 * whose rank falls in the inclusive range. Each Request and RequestRange call is appended to
 * selections or ranges, so a test can check what the code under test asked for.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/modes/HighscoresEntry.h"
#include "game/modes/HighscoresSource.h"

namespace Ombrion::testing {

// A fixed list of entries, answered at once as the local source answers;
// records what it was asked.
class RecordsFixedSource : public HighscoresSource {
public:
    explicit RecordsFixedSource(std::vector<HighscoresEntry> entries) : entries_(std::move(entries)) {}

    std::string GetPlayerName() const override { return "me"; }
    void Request(int32_t scope, int32_t period) override {
        selections.emplace_back(scope, period);
        Fire(&HighscoresSourceEventSink::OnHighscoresReset, *this);
    }
    bool SupportsScopes() const override { return true; }
    bool IsSocial() const override { return false; }
    // Scope 0 and period 2 are reported whatever the last Request passed in.
    int32_t GetScope() const override { return 0; }
    int32_t GetPeriod() const override { return 2; }
    void RequestCount() override {
        Fire(&HighscoresSourceEventSink::OnHighscoresCount, *this, static_cast<int32_t>(entries_.size()));
    }
    void RequestRange(int32_t first, int32_t last) override {
        ranges.emplace_back(first, last);
        std::vector<HighscoresEntry> slice;
        for (const HighscoresEntry& entry : entries_) {
            // Entries are matched by their own rank field, not by their position in the list. The
            // range is not clamped, and a range with no matches still fires an empty entries event
            // rather than unavailable. For example, ranks 1 to 3 asked for (2, 5) give ranks 2 and
            // 3.
            if (entry.rank >= first && entry.rank <= last) {
                slice.push_back(entry);
            }
        }
        Fire(&HighscoresSourceEventSink::OnHighscoresEntries, *this, slice);
    }

    std::vector<std::pair<int32_t, int32_t>> selections;
    std::vector<std::pair<int32_t, int32_t>> ranges;

private:
    std::vector<HighscoresEntry> entries_;
};

}  // namespace Ombrion::testing
