/*
 * Keeps the plan of one sampling walk and up to two texture rows filtered along it, so that spans
 * taking the same walk one after another reuse that work. Find decides whether a walk is worth
 * planning, FilteredRow reuses or refills one of the two row slots, and Forget drops everything
 * when the texels may have changed.
 */
#include "host/d3d8/FilteredRows.h"

#include <cstddef>

namespace host::d3d8 {

void FilteredRows::Forget() {
    lastWalk_.reset();
    plannedWalk_.reset();
    for (KeptRow& row : rows_) {
        row.texels = nullptr;
    }
}

bool FilteredRows::TakeTheSameWalk(const RowSampling& one, const RowSampling& other) {
    // Every field that shapes the walk must match; the row pointers and rowWeight are not
    // compared, since spans of one walk read different rows.
    return one.firstColumn == other.firstColumn && one.fraction == other.fraction && one.step == other.step &&
           one.pairOffset == other.pairOffset && one.columnMask == other.columnMask &&
           one.lowestColumn == other.lowestColumn && one.highestColumn == other.highestColumn &&
           one.lastWindowStart == other.lastWindowStart;
}

std::optional<FilteredTexels> FilteredRows::Find(const RowSampling& sampling, int count, RowFilter filter) {
    // Steps are rounded up to whole kPlanStep groups, so a plan covers count pixels or more.
    const int steps = (count + kPlanStep - 1) / kPlanStep;
    // A new plan is needed when there is none, when the walk differs, or when this span is longer
    // than the plan.
    if (!plannedWalk_ || !TakeTheSameWalk(*plannedWalk_, sampling) || steps > plannedSteps_) {
        const bool again = lastWalk_ && TakeTheSameWalk(*lastWalk_, sampling);
        lastWalk_ = sampling;
        // The first sight of a walk is only remembered; planning waits until the next span repeats
        // it.
        if (!again) {
            return std::nullopt;
        }
        if (steps_.size() < static_cast<std::size_t>(steps)) {
            steps_.resize(static_cast<std::size_t>(steps));
        }
        PlanWalk(sampling, count, steps_.data());
        plannedWalk_ = sampling;
        plannedSteps_ = steps;
        // Rows filtered under the old plan no longer match it, so both slots are emptied.
        for (KeptRow& row : rows_) {
            row.texels = nullptr;
        }
    }
    const std::uint32_t* upper = FilteredRow(sampling.upper, filter);
    // With no vertical weight the lower row is never read, so it is not filtered.
    const std::uint32_t* lower = sampling.rowWeight == 0 ? upper : FilteredRow(sampling.lower, filter);
    return FilteredTexels{upper, lower, &sampling};
}

// Valid until the call after next: the two rows a span reads stay while the other is filtered.
const std::uint32_t* FilteredRows::FilteredRow(const std::uint32_t* texels, RowFilter filter) {
    for (int slot = 0; slot < static_cast<int>(rows_.size()); ++slot) {
        if (rows_[slot].texels == texels) {
            lastUsed_ = slot;
            return rows_[slot].filtered.data();
        }
    }
    // On a miss the slot not used last is refilled, which keeps the row just used; the buffer
    // holds plannedSteps_ * kPlanStep texels.
    lastUsed_ = 1 - lastUsed_;
    KeptRow& kept = rows_[lastUsed_];
    kept.texels = texels;
    kept.filtered.resize(static_cast<std::size_t>(plannedSteps_) * kPlanStep);
    filter(steps_.data(), plannedSteps_, texels, kept.filtered.data());
    return kept.filtered.data();
}

}  // namespace host::d3d8
