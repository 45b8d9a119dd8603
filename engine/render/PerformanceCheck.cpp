/*
 * Sorts frames into slow and fast by their phase times, and lets a check count them over a period
 * of summed frame time, judging once that period is passed. AddFrame drives Decide, and Reset
 * clears the counts and the verdict.
 */
#include "engine/render/PerformanceCheck.h"

#include <utility>

namespace kol {

bool IsSlowFrame(double draw, double update, double present) {
    return present > kSlowFrameTime || draw + update > kSlowFrameTime;
}

bool IsFastFrame(double draw, double update, double present) {
    return present > kFastPresentTime && draw + update < kFastWorkTime;
}

PerformanceCheck::PerformanceCheck(std::string name, double period)
    : name_(std::move(name)), period_(period) {}

void PerformanceCheck::Reset() {
    elapsed_ = 0.0;
    slowFrames_ = 0;
    fastFrames_ = 0;
    frames_ = 0;
    verdict_ = 0;
}

void PerformanceCheck::AddFrame(double draw, double update, double present) {
    slowFrames_ += IsSlowFrame(draw, update, present) ? 1 : 0;
    fastFrames_ += IsFastFrame(draw, update, present) ? 1 : 0;
    ++frames_;
    elapsed_ += draw + update + present;
    if (elapsed_ > period_) {
        Decide();
    }
}

void PerformanceCheck::Decide() {
    const double frames = frames_;
    // A verdict lasts until Reset, because Decide clears only the counts, and a -1 blocks a later
    // +1. For example, 3 slow frames out of 30 give exactly 0.1, which is not above it, so the
    // check does not fail; 4 slow frames give about 0.133 and fail.
    if (frames_ > 1 && slowFrames_ / frames > 0.1) {
        verdict_ = -1;
    }
    // With 20 frames, 99 % means all 20 must be fast; with 100 frames, 99 are enough.
    if (frames_ >= 20 && verdict_ >= 0 && fastFrames_ / frames >= 0.99) {
        verdict_ = 1;
    }
    elapsed_ = 0.0;
    slowFrames_ = 0;
    fastFrames_ = 0;
    frames_ = 0;
}

}  // namespace kol
