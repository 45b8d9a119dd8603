/*
 * Turns clock readings into a smoothed frame time. Sample keeps a sliding window of the last three
 * intervals and returns their median, capped at kMaxFrameTime.
 */
#include "engine/render/FrameTimeSampler.h"

#include <algorithm>

#include "engine/core/base/Clock.h"

namespace kol {

namespace {

// The middle of up to three times in order; of two, the larger.
float MedianOfUpToThree(const float* times, size_t count) {
    const float larger = std::max(times[0], times[1]);
    if (count < 3) {
        return count == 1 ? times[0] : larger;
    }
    // For example, times {0.02, 0.1, 0.03}: larger is 0.1, min(0.02, 0.1) = 0.02 and min(0.1,
    // 0.03) = 0.03, giving 0.03.
    return std::max(std::min(times[0], times[1]), std::min(larger, times[2]));
}

}  // namespace

FrameTimeSampler::FrameTimeSampler() : start_(GetClock().GetTime()) {
    // Both readings start equal, so the first Sample measures from construction.
    previous_ = current_ = GetClock().GetTime() - start_;
}

float FrameTimeSampler::Sample() {
    static_assert(kWindow == 3, "the median is taken of up to three times");
    previous_ = current_;
    current_ = GetClock().GetTime() - start_;
    // When the window is full, the oldest time is shifted out to make room.
    if (count_ == kWindow) {
        std::copy(times_ + 1, times_ + kWindow, times_);
        --count_;
    }
    times_[count_++] = static_cast<float>(current_ - previous_);
    return std::min(MedianOfUpToThree(times_, count_), kMaxFrameTime);
}

}  // namespace kol
