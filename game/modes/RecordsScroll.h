#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "game/modes/HighscoresEntry.h"

namespace Ombrion {

// The scrolling of the records list, apart from any drawing: the total of
// the selection, the entries fetched so far keyed by rank, and the offset
// (the rank on the top row, from 1) that slides toward its target. Only the
// ranks near the visible rows are kept.
class RecordsScroll {
public:
    // The ranks first..last that the source is asked for.
    using RankRange = std::pair<int32_t, int32_t>;

    // visibleRows rows show at once; a slide takes about slideSeconds.
    RecordsScroll(int32_t visibleRows, float slideSeconds);

    // Forgets the entries and the total and stands at offset 1.
    void Reset();

    // Limits x to the list, jumps when asked or when the target is more than
    // the visible rows away from a list at rest, else slides. Answers the
    // ranks of the rows x shows that are not cached yet, once the total is
    // known.
    std::optional<RankRange> ScrollTo(float x, bool jump);

    // Moves the offset toward the target; true when the top row's rank changed.
    bool Advance(float seconds);

    // The total of the selection; the first ranks to fetch when it is the
    // first answer of the selection and the list is not empty.
    std::optional<RankRange> SetTotal(int32_t total);

    // Caches the entries; past 2 V + 2 of them, drops those outside the
    // ranks that the offset and the target show.
    void Store(const std::vector<HighscoresEntry>& entries);

    // Null when the rank is not cached.
    const HighscoresEntry* Find(int32_t rank) const;

    // The arrows lead somewhere only away from the list's ends.
    bool CanScrollUp() const;
    bool CanScrollDown() const;
    // The target's share of the scrollable ranks, 0 to 1.
    float GetSliderValue() const;
    // The offset a slider value stands for.
    float OffsetForSliderValue(float value) const;

    // Targets of the keys.
    float PageUpTarget() const { return target_ - static_cast<float>(visibleRows_ - 1); }
    float PageDownTarget() const { return target_ + static_cast<float>(visibleRows_ - 1); }
    float EndTarget() const { return static_cast<float>(total_); }

    int32_t GetVisibleRows() const { return visibleRows_; }
    int32_t GetTotal() const { return total_; }
    float GetOffset() const { return offset_; }
    float GetTarget() const { return target_; }
    bool IsMoving() const { return moving_; }
    size_t GetCachedCount() const { return cache_.size(); }

private:
    void DropFarEntries();

    int32_t visibleRows_;
    float slideSeconds_;
    std::map<int32_t, HighscoresEntry> cache_;
    int32_t total_ = -1;
    bool firstRequestPending_ = true;
    float offset_ = 1.0f;
    float target_ = 1.0f;
    float speed_ = 0.0f;
    bool moving_ = false;
};

}  // namespace Ombrion
