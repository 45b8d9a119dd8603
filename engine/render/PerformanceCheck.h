#pragma once

#include <string>

#include "engine/core/base/RefCounter.h"

namespace kol {

// The frame-time limits of the performance checks and the profiler, in seconds.
inline constexpr double kSlowFrameTime = 1.0 / 60.0;
inline constexpr double kFastPresentTime = 0.005;
inline constexpr double kFastWorkTime = 0.7 / 60.0;

// A frame is slow when its present phase, or its draw and update phases
// together, exceed 1/60 s.
bool IsSlowFrame(double draw, double update, double present);
// A frame is fast when it waited for the display (present above 0.005 s) while
// its draw and update phases together stayed under 0.7/60 s.
bool IsFastFrame(double draw, double update, double present);

// Watches frames for a period, then gives a verdict: -1 when more than 10 % of
// the frames were slow, +1 when at least 20 frames were counted and 99 % of
// them were fast, else 0 and it counts again.
class PerformanceCheck : public RefCounter {
public:
    PerformanceCheck(std::string name, double period);

    const std::string& GetName() const { return name_; }

    virtual void Reset();
    virtual void AddFrame(double draw, double update, double present);
    virtual int GetVerdict() const { return verdict_; }

private:
    void Decide();

    std::string name_;
    double period_;
    double elapsed_ = 0.0;
    int slowFrames_ = 0;
    int fastFrames_ = 0;
    int frames_ = 0;
    int verdict_ = 0;
};

}  // namespace kol
