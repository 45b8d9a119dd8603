// The span kernels alone, per pixel, on rows that stay in the first level cache: a sprite of
// 64 x 64 texels painted straight (BM_StraightSpan); at a scale, each row sampled on its own
// (BM_SampledSpan/<scale in percent>), or as a quad is painted, from the texture's rows
// filtered along the walk that all its rows share, each filtered once, the first row sampled
// (BM_FilteredSpan/<scale in percent>); alpha-blended over the row with the board's tint and texture factor,
// on the widest path the processor runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/base/SimdPath.h"
#include "host/d3d8/FilteredRows.h"
#include "host/d3d8/PixelPipeline.h"
#include "host/d3d8/SpanKernels.h"
#include "host/d3d8/bench/BoardScene.h"

namespace host::d3d8::bench {
namespace {

constexpr int kTexels = kSpriteSide;

SpanShading BoardShading() {
    ModulateChain chain;
    chain.steps = 2;
    chain.factors[0] = {0xFF, 0xFF, 0x80, 0xC0};  // the tint, B G R A
    chain.factors[1] = {0xFF, 0xFF, 0xFF, kTextureFactor >> 24};
    return MakeSpanShading(chain, 0xFF000000);
}

void BM_StraightSpan(benchmark::State& state) {
    const std::vector<std::uint32_t> texels = MakeTexels(kTexels, kTexels, true);
    std::vector<std::uint32_t> row(kTexels, 0xFF204060);
    const SpanShading shading = BoardShading();
    const SpanKernel kernel = GetSpanKernels(kol::GetSimdPath()).AlphaOver(shading);
    for (auto _ : state) {
        for (int y = 0; y < kTexels; ++y) {
            kernel(shading, texels.data() + y * kTexels, row.data(), kTexels);
        }
        benchmark::ClobberMemory();
    }
    state.counters["time/pixel"] = benchmark::Counter(
        kTexels * kTexels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StraightSpan);

void BM_SampledSpan(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100;
    const int pixels = static_cast<int>(kTexels * scale);
    const std::vector<std::uint32_t> texels = MakeTexels(kTexels, kTexels, true);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(pixels), 0xFF204060);
    const SpanShading shading = BoardShading();
    const SampledSpanKernel kernel = GetSpanKernels(kol::GetSimdPath()).SampledAlphaOver(shading);
    const auto step = static_cast<std::int32_t>(65536 / scale);
    RowSampling sampling;
    sampling.step = step;
    sampling.fraction = step / 2;
    sampling.lowestColumn = 0;
    sampling.highestColumn = kTexels - 1;
    sampling.lastWindowStart = kTexels - kTexelWindow;
    for (auto _ : state) {
        for (int y = 0; y < pixels; ++y) {
            const int top = std::min(static_cast<int>(y / scale), kTexels - 2);
            sampling.upper = texels.data() + top * kTexels;
            sampling.lower = sampling.upper + kTexels;
            sampling.rowWeight = static_cast<std::uint32_t>(y * 37 & 255);
            kernel(shading, sampling, row.data(), pixels);
        }
        benchmark::ClobberMemory();
    }
    state.counters["time/pixel"] = benchmark::Counter(
        pixels * pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SampledSpan)->Arg(50)->Arg(94)->Arg(125)->Arg(230);

void BM_FilteredSpan(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0)) / 100;
    const int pixels = static_cast<int>(kTexels * scale);
    const std::vector<std::uint32_t> texels = MakeTexels(kTexels, kTexels, true);
    std::vector<std::uint32_t> row(static_cast<std::size_t>(pixels), 0xFF204060);
    const SpanShading shading = BoardShading();
    const SpanKernels& kernels = GetSpanKernels(kol::GetSimdPath());
    const FilteredSpanKernel kernel = kernels.FilteredAlphaOver(shading);
    const auto step = static_cast<std::int32_t>(65536 / scale);
    RowSampling sampling;
    sampling.step = step;
    sampling.fraction = step / 2;
    sampling.lowestColumn = 0;
    sampling.highestColumn = kTexels - 1;
    sampling.lastWindowStart = kTexels - kTexelWindow;
    FilteredRows filteredRows;
    for (auto _ : state) {
        // Texels that change between draws: every frame plans the walk and filters the rows again.
        filteredRows.Forget();
        for (int y = 0; y < pixels; ++y) {
            const int top = std::min(static_cast<int>(y / scale), kTexels - 2);
            sampling.upper = texels.data() + top * kTexels;
            sampling.lower = sampling.upper + kTexels;
            sampling.rowWeight = static_cast<std::uint32_t>(y * 37 & 255);
            if (const std::optional<FilteredTexels> filtered =
                    filteredRows.Find(sampling, pixels, kernels.filterRow)) {
                kernel(shading, *filtered, row.data(), pixels);
            } else {
                kernels.SampledAlphaOver(shading)(shading, sampling, row.data(), pixels);
            }
        }
        benchmark::ClobberMemory();
    }
    state.counters["time/pixel"] = benchmark::Counter(
        pixels * pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FilteredSpan)->Arg(50)->Arg(94)->Arg(125)->Arg(230);

}  // namespace
}  // namespace host::d3d8::bench
