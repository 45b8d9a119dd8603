#pragma once

#include <cstddef>

namespace kol {

// The smoothed frame time: the median of the last three frames, capped at
// 0.05 s so that a stall does not throw animations far ahead. Reads the
// engine's clock (GetClock).
class FrameTimeSampler {
public:
    static constexpr float kMaxFrameTime = 0.05f;

    FrameTimeSampler();

    // Takes the time since the last sample and returns the smoothed frame time.
    float Sample();

private:
    static constexpr size_t kWindow = 3;

    double start_;
    double previous_;
    double current_;
    float times_[kWindow] = {};
    size_t count_ = 0;
};

}  // namespace kol
