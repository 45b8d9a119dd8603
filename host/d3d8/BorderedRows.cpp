/*
 * Builds padded copies of texture rows so span kernels can read one texel before column 0 and
 * kTexelWindow texels past the last column without bounds checks. The padding repeats the texels
 * that clamping or wrapping picks at columns -1 and width. Two slots alternate. A request whose
 * row pointer, clamp mode and size match a kept slot reuses that copy. Forget must run whenever
 * the texels may change, because matching goes by pointer and not by content.
 */
#include "host/d3d8/BorderedRows.h"

#include <algorithm>
#include <cstddef>

namespace host::d3d8 {

void BorderedRows::Forget() {
    for (KeptRow& row : rows_) {
        row.texels = nullptr;
    }
}

const std::uint32_t* BorderedRows::Row(const Sampler& sampler, int y) {
    const int width = sampler.width;
    // One entry before column 0, the row, then kTexelWindow more: width 8 stores 8 + kTexelWindow
    // + 1 values.
    const std::size_t stored = static_cast<std::size_t>(width) + kTexelWindow + 1;
    const std::uint32_t* texels = sampler.texels + static_cast<std::size_t>(sampler.Row(y)) * width;
    for (int slot = 0; slot < static_cast<int>(rows_.size()); ++slot) {
        KeptRow& kept = rows_[slot];
        if (kept.texels == texels && kept.clamp == sampler.clampU && kept.bordered.size() == stored) {
            lastUsed_ = slot;
            return kept.bordered.data() + 1;
        }
    }
    // Only the slot not used by the last call is overwritten, so the row handed out just before
    // stays valid.
    lastUsed_ = 1 - lastUsed_;
    KeptRow& kept = rows_[lastUsed_];
    kept.texels = texels;
    kept.clamp = sampler.clampU;
    // Column -1, the row, column width, and the rest of the last window.
    kept.bordered.resize(stored);
    kept.bordered[0] = texels[sampler.Column(-1)];
    std::copy(texels, texels + width, kept.bordered.begin() + 1);
    std::fill(kept.bordered.begin() + 1 + width, kept.bordered.end(), texels[sampler.Column(width)]);
    return kept.bordered.data() + 1;
}

}  // namespace host::d3d8
