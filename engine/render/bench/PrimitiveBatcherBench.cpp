/*
 * Times the shared batcher drawing 10000 four-vertex quads of one texture state per iteration into
 * a RecordingRenderer, then ends the frame so the batch reaches the primitive renderer. Only the
 * draws and the frame end are timed. Clearing the recorded draws and locks between iterations is
 * left out of the timing. The result is reported as time per vertex.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/platform/testing/TestWindow.h"
#include "engine/render/PrimitiveBatcher.h"
#include "engine/render/testing/QuadVertices.h"
#include "engine/render/testing/RecordingPrimitiveRenderer.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace {

using kol::testing::TexturedVertex;

// Sprites of one texture drawn quad by quad, as a board of cells is: the
// batcher's own cost per vertex, with the recording back end as the device.
void BM_BatchTexturedQuadsOfOneState(benchmark::State& state) {
    // 10000 quads give 40000 vertices per iteration, the count the per-vertex counter below
    // divides by.
    constexpr int kQuads = 10000;
    const kol::RefCounterPtr<kol::testing::TestWindow> window = kol::MakeRef<kol::testing::TestWindow>();
    const kol::RefCounterPtr<kol::testing::RecordingRenderer> renderer =
        kol::MakeRef<kol::testing::RecordingRenderer>(window);
    kol::SharedPrimitiveBatcher batcher(renderer, kol::testing::kTexturedVertexFormat);
    kol::PrimitiveState quadState;
    renderer->GetGraphicFactory().CreateEmptyTexture(0, {64, 64}, kol::RGBA8888, quadState.texture0);
    std::vector<TexturedVertex> vertices;
    for (int quad = 0; quad < kQuads; ++quad) {
        // The quads form a 100 by 100 grid of 10-unit cells: quad 250 goes to x = 500, y = 20.
        const float x = static_cast<float>(quad % 100) * 10.0f;
        const float y = static_cast<float>(quad / 100) * 10.0f;
        const auto corners = kol::testing::MakeQuad(x, y, x + 10.0f, y + 10.0f);
        vertices.insert(vertices.end(), corners.begin(), corners.end());
    }
    for (auto _ : state) {
        for (int quad = 0; quad < kQuads; ++quad) {
            batcher->Draw(vertices.data(), quad * 4, 4, quadState);
        }
        renderer->EndFrame();
        // Timing is paused while the recorded draws and locks are cleared; without the clearing,
        // both lists would grow with every iteration.
        state.PauseTiming();
        renderer->draws.clear();
        static_cast<kol::testing::RecordingPrimitiveRenderer&>(batcher->GetPrimitiveRenderer()).ClearLocks();
        state.ResumeTiming();
    }
    // 40000 vertices per iteration as an inverted rate reports seconds per vertex rather than
    // vertices per second.
    state.counters["time_per_vertex"] = benchmark::Counter(
        kQuads * 4.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BatchTexturedQuadsOfOneState)->Unit(benchmark::kMicrosecond);

}  // namespace
