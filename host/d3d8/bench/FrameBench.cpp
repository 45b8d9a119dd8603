// The board frame three ways, to run side by side on one pinned core with the rounds interleaved:
//
//   taskset -c 3 build/rel/host/d3d8/host_d3d8_bench --benchmark_repetitions=7
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//
// BM_BoardFrame is our device; BM_BoardFramePixman draws the same scene with pixman, tinting the
// sprites every frame as we do; BM_BoardFrameMemoryFloor only moves the frame's bytes.
// BM_BoardFrameScaled/<percent> draws the board on our device at another scale, every sprite
// filtered between its texels, as in a window of another size than the board's.
#include <benchmark/benchmark.h>

#include "host/d3d8/bench/BoardScene.h"

namespace host::d3d8::bench {
namespace {

// Seconds per pixel painted, shown with an SI prefix (n for nanoseconds).
benchmark::Counter TimePerPixel(float scale) {
    return benchmark::Counter(FramePixels(scale),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BoardFrame(benchmark::State& state) {
    DeviceBoard board;
    for (auto _ : state) {
        board.DrawFrame();
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = kWidth * kHeight + kSprites * kSpriteSide * kSpriteSide;
    state.counters["time/pixel"] = TimePerPixel(1);
    state.SetBytesProcessed(
        static_cast<std::int64_t>(FrameBytes() * static_cast<double>(state.iterations())));
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond);

void BM_BoardFrameScaled(benchmark::State& state) {
    const float scale = static_cast<float>(state.range(0)) / 100;
    DeviceBoard board(scale);
    for (auto _ : state) {
        board.DrawFrame();
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = FramePixels(scale);
    state.counters["time/pixel"] = TimePerPixel(scale);
}
BENCHMARK(BM_BoardFrameScaled)->Arg(94)->Arg(125)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace host::d3d8::bench
