#pragma once

#include "engine/render/PerformanceProfiler.h"

namespace kol::testing {

// Records count frames on the profiler, from the time on, whose drawing takes
// drawSeconds each; gives the time after the last one.
inline double RecordProfiledFrames(PerformanceProfiler& profiler, int count, double drawSeconds,
                                   double time) {
    for (int frame = 0; frame < count; ++frame) {
        profiler.StartFrame(time);
        time += drawSeconds;
        profiler.SetDrawEnd(time);
        profiler.SetUpdateEnd(time);
        profiler.FinishFrame(time);
        profiler.RecordFrame();
    }
    return time;
}

// Makes the profiler hold its default check, as on a machine too slow for the
// game's effects: 400 frames of 50 ms each.
inline void HoldDefaultPerformanceCheck(PerformanceProfiler& profiler) {
    profiler.AddCheck();
    RecordProfiledFrames(profiler, 400, 0.05, 0.0);
}

}  // namespace kol::testing
