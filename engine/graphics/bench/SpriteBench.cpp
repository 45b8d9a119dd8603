/*
 * Times drawing 10,000 untransformed sprites that all come from one 256 x 256 page, then flushing
 * the batch with EndFrame. The sprites and the batcher are built once, and only the Draw calls and
 * the flush are timed.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/testing/RecordingPrimitiveRenderer.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace {

// A board's worth of untransformed sprites cut from one atlas page, all on
// screen: the cost of building each sprite's quad and batching it, with the
// recording back end as the device.
void BM_DrawUntransformedSpritesOfOnePage(benchmark::State& state) {
    constexpr int kSprites = 10000;
    const kol::RefCounterPtr<kol::testing::TestWindow> window = kol::MakeRef<kol::testing::TestWindow>();
    const kol::RefCounterPtr<kol::testing::RecordingRenderer> renderer =
        kol::MakeRef<kol::testing::RecordingRenderer>(window);
    kol::RefCounterPtr<kol::Texture> page;
    renderer->GetGraphicFactory().CreateEmptyTexture(0, {256, 256}, kol::RGBA8888, page);
    std::vector<kol::RefCounterPtr<kol::Sprite>> sprites;
    for (int i = 0; i < kSprites; ++i) {
        // The page holds an 8 x 8 grid of 32-pixel cells, and sprites reuse the 64 cells in turn.
        // For example, i = 70 uses cell 6, the rectangle (192, 0, 224, 32).
        const int cell = i % 64;
        const kol::IntRect entry{cell % 8 * 32, cell / 8 * 32, cell % 8 * 32 + 32, cell / 8 * 32 + 32};
        sprites.push_back(kol::MakeRef<kol::Sprite>(renderer, page, entry));
        // Sprites are placed in 100 columns at steps of 8 and rows at steps of 6, so the last
        // sprite, 9999, sits at (792, 594).
        sprites.back()->GetPlacement().positions[0] = {static_cast<float>(i % 100 * 8),
                                                       static_cast<float>(i / 100 * 6)};
    }
    kol::SharedPrimitiveBatcher batcher(renderer, kol::kSpriteVertexFormat);
    auto& device = static_cast<kol::testing::RecordingPrimitiveRenderer&>(batcher->GetPrimitiveRenderer());
    for (auto _ : state) {
        for (const kol::RefCounterPtr<kol::Sprite>& sprite : sprites) {
            sprite->Draw();
        }
        renderer->EndFrame();
        state.PauseTiming();
        renderer->draws.clear();
        // The cast relies on the batcher's primitive renderer being the recording one.
        device.ClearLocks();
        state.ResumeTiming();
    }
    // An iteration-invariant rate multiplies 10,000 by the iteration count and divides by the
    // time, and inverting it reports seconds per sprite.
    state.counters["time_per_sprite"] = benchmark::Counter(
        kSprites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawUntransformedSpritesOfOnePage)->Unit(benchmark::kMicrosecond);

}  // namespace
