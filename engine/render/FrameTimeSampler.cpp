#include "engine/render/FrameTimeSampler.h"

#include <algorithm>

#include "engine/core/base/Clock.h"

namespace kol {

FrameTimeSampler::FrameTimeSampler() : start_(GetClock().GetTime()) {
    previous_ = current_ = GetClock().GetTime() - start_;
}

float FrameTimeSampler::Sample() {
    previous_ = current_;
    current_ = GetClock().GetTime() - start_;
    if (count_ == kWindow) {
        std::copy(times_ + 1, times_ + kWindow, times_);
        --count_;
    }
    times_[count_++] = static_cast<float>(current_ - previous_);
    float sorted[kWindow];
    std::copy(times_, times_ + count_, sorted);
    std::sort(sorted, sorted + count_);
    return std::min(sorted[count_ / 2], kMaxFrameTime);
}

}  // namespace kol
