#include <benchmark/benchmark.h>

#include "engine/core/base/SystemInfoWin32.h"

namespace {

// The clock is read several times per frame.
void BM_GetTime(benchmark::State& state) {
    kol::impl::SystemInfoWin32 info;
    for (auto _ : state) {
        benchmark::DoNotOptimize(info.GetTime());
    }
}
BENCHMARK(BM_GetTime);

}  // namespace
