// One step of a layer of 10,000 living particles: advanced by a sixtieth of a
// second, then written as quads in batches through a device that copies them
// into its buffer and draws nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "host/particles/PyroEmitter.h"
#include "host/particles/PyroLibrary.h"
#include "host/particles/testing/FakePyroHost.h"
#include "host/particles/testing/PyroBytes.h"

namespace {

namespace hp = host::particles;
using hp::testing::PyroBytes;

constexpr int kParticles = 10000;

// A layer that emits kParticles in its first 0.01 seconds; they move, spin,
// change size and colour, fall and live far longer than the run.
std::string TenThousandParticles() {
    PyroBytes::Layer layer;
    layer.emitLength = 0.01f;
    layer.curvePairs.resize(11);
    layer.curvePairs[0] = PyroBytes::ConstantPair(kParticles * 100.0f, 0.0f);
    layer.curvePairs[1] = PyroBytes::ConstantPair(100000.0f, 0.0f);
    layer.curvePairs[2] = PyroBytes::ConstantPair(50.0f, 20.0f);
    layer.curvePairs[3] = PyroBytes::ConstantPair(270.0f, 90.0f);
    PyroBytes size;
    size.Curve({{0.0f, 8.0f}, {1.0f, 2.0f}}).Curve({{0.0f, 0.3f}});
    layer.curvePairs[4] = size.bytes;
    layer.curvePairs[5] = PyroBytes::ConstantPair(45.0f, 0.0f);
    PyroBytes fade;
    fade.Curve({{0.0f, 1.0f}, {1.0f, 0.0f}}).Curve({{0.0f, 1.0f}, {1.0f, 0.0f}});
    layer.curvePairs[6] = PyroBytes::ConstantPair(1.0f, 0.5f);
    layer.curvePairs[7] = fade.bytes;
    layer.curvePairs[8] = PyroBytes::ConstantPair(0.0f, 30.0f);
    PyroBytes file;
    file.Header().EmptyScene().Count(0).Count(1).Emitter("E", {PyroBytes::LayerRecord(layer)}).Trailer();
    return file.bytes;
}

void BM_AdvanceAndWriteQuads(benchmark::State& state) {
    hp::testing::FakePyroDevice device;
    device.keepDraws = false;
    hp::PyroLibrary library(512);
    library.Init(device);
    hp::testing::MemoryPyroInput input(TenThousandParticles());
    const std::unique_ptr<hp::PyroFile> file = library.LoadFile(input);
    const std::unique_ptr<hp::PyroEmitter> emitter = library.CreateEmitter(*file, "E");
    emitter->MoveAndEmit(400.0f, 300.0f, 0.0f, 0.0f, 0.0100005f, true);
    if (emitter->GetParticleCount() != kParticles) {
        state.SkipWithError("the layer did not make its particles");
        return;
    }
    float time = 0.01f;
    constexpr float kStep = 1.0f / 60.0f;
    for (auto _ : state) {
        emitter->Update(time, kStep);
        emitter->MoveAndEmit(400.0f, 300.0f, 0.0f, time, kStep, true);
        emitter->Render();
        time += kStep;
    }
    state.counters["particles"] = emitter->GetParticleCount();
    state.counters["quads_per_step"] =
        benchmark::Counter(static_cast<double>(device.quadsDrawn), benchmark::Counter::kAvgIterations);
    library.Shutdown();
}
BENCHMARK(BM_AdvanceAndWriteQuads)->Unit(benchmark::kMicrosecond);

}  // namespace
