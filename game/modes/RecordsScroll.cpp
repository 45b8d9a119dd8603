/*
 * Keeps the scroll state of a paged records list without drawing anything. SetTotal records the
 * selection's count and yields the first page once; ScrollTo clamps a target and returns the
 * uncached ranks in view; Store caches fetched entries by rank and prunes distant ones; Advance
 * slides the offset toward the target each frame. After Reset the total is -1, so ScrollTo asks
 * for nothing until SetTotal is called.
 */
#include "game/modes/RecordsScroll.h"

#include <algorithm>
#include <cmath>

namespace Ombrion {
namespace {

// An offset this close to its target has arrived.
constexpr float kArrivalDistance = 0.00001f;

}  // namespace

RecordsScroll::RecordsScroll(int32_t visibleRows, float slideSeconds)
    : visibleRows_(std::max(visibleRows, 0)), slideSeconds_(slideSeconds) {}

void RecordsScroll::Reset() {
    cache_.clear();
    total_ = -1;
    firstRequestPending_ = true;
    offset_ = 1.0f;
    target_ = 1.0f;
    speed_ = 0.0f;
    moving_ = false;
}

std::optional<RecordsScroll::RankRange> RecordsScroll::ScrollTo(float x, bool jump) {
    // This is the top rank that puts the last rank on the bottom row: 50 ranks with 10 rows give
    // 41. With an unknown or short list it falls below 1, and the max with 1 wins.
    const float maxTop = static_cast<float>(total_ - visibleRows_ + 1);
    target_ = std::max(std::min(x, maxTop), 1.0f);
    const float wholeRowsAway = std::trunc(std::fabs(offset_ - target_));
    // Example with 10 rows: offset 1 and target 30 are 29 whole rows apart, so a list at rest
    // jumps instead of sliding. A list that is already moving always slides.
    if (jump || (!moving_ && wholeRowsAway > static_cast<float>(visibleRows_))) {
        offset_ = target_;
    }

    // Before the count of a selection arrives nothing is asked: an answer
    // could still come from the selection before.
    const int32_t last =
        total_ < 0 ? 0 : std::min(static_cast<int32_t>(x + static_cast<float>(visibleRows_)), total_);
    std::optional<RankRange> missing;
    for (int32_t rank = std::max(static_cast<int32_t>(target_), 1); rank <= last; ++rank) {
        if (!cache_.contains(rank)) {
            // The range runs from the first missing rank to the last, so cached ranks between them
            // are asked for again. With 4..6 cached and 1..10 in view, the result is (1, 10).
            missing = RankRange{missing ? missing->first : rank, rank};
        }
    }

    moving_ = offset_ != target_;
    const float slideSeconds = slideSeconds_ > 0.0f ? slideSeconds_ : kArrivalDistance;
    // The speed is at least one row per slide time; a slide time of 0 or less becomes near
    // instant. For example, 20 rows over 0.5 s is 40 rows per second.
    speed_ = std::max(std::fabs(offset_ - target_), 1.0f) / slideSeconds;
    return missing;
}

bool RecordsScroll::Advance(float seconds) {
    if (!moving_) {
        return false;
    }
    const auto topRank = static_cast<int32_t>(offset_);
    const float step = seconds * speed_;
    // Snapping when within one step stops the offset from overshooting and then swinging back.
    if (std::fabs(target_ - offset_) <= step + kArrivalDistance) {
        offset_ = target_;
    } else {
        offset_ += target_ > offset_ ? step : -step;
    }
    moving_ = offset_ != target_;
    // True only when the whole top rank changes, not on sub-row movement.
    return static_cast<int32_t>(offset_) != topRank;
}

std::optional<RecordsScroll::RankRange> RecordsScroll::SetTotal(int32_t total) {
    total_ = std::max(total, 0);
    // A zero total leaves the first request pending, so a later nonzero total of the same
    // selection still gets its first page.
    if (!firstRequestPending_ || total_ == 0) {
        return std::nullopt;
    }
    firstRequestPending_ = false;
    if (visibleRows_ == 0) {
        return std::nullopt;
    }
    return RankRange{1, std::min(visibleRows_, total_)};
}

void RecordsScroll::Store(const std::vector<HighscoresEntry>& entries) {
    for (const HighscoresEntry& entry : entries) {
        cache_[entry.rank] = entry;
    }
    // With 10 rows, pruning starts once more than 22 entries are cached.
    if (cache_.size() > static_cast<size_t>(2 * visibleRows_ + 2)) {
        DropFarEntries();
    }
}

void RecordsScroll::DropFarEntries() {
    const auto first = static_cast<int32_t>(std::min(offset_, target_));
    // The kept ranks run from the lower of the offset and the target to the higher one plus the
    // rows. Offset 5.5, target 12 and 10 rows keep ranks 5..22.
    const auto end = static_cast<int32_t>(std::max(offset_, target_)) + visibleRows_ + 1;
    std::erase_if(cache_, [&](const auto& item) { return item.first < first || item.first >= end; });
}

const HighscoresEntry* RecordsScroll::Find(int32_t rank) const {
    const auto found = cache_.find(rank);
    return found == cache_.end() ? nullptr : &found->second;
}

bool RecordsScroll::CanScrollUp() const {
    return target_ > 1.0f;
}

bool RecordsScroll::CanScrollDown() const {
    // With 50 ranks and 10 rows, a target of 40 can still go down, but 41 cannot.
    return total_ >= static_cast<int32_t>(target_) + visibleRows_;
}

float RecordsScroll::GetSliderValue() const {
    const float scrollable = static_cast<float>(std::max(total_ - visibleRows_, 1));
    return std::clamp((target_ - 1.0f) / scrollable, 0.0f, 1.0f);
}

float RecordsScroll::OffsetForSliderValue(float value) const {
    const float scrollable = static_cast<float>(std::max(total_ - visibleRows_, 1));
    // This is the inverse of GetSliderValue, rounded to a whole rank: 50 ranks and 10 rows give 40
    // scrollable ranks, so 0.5 maps to 21.
    return std::floor(value * scrollable + 0.5f) + 1.0f;
}

}  // namespace Ombrion
