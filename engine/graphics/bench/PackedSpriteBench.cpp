/*
 * Times drawing one packed sprite that covers a 4096 x 4096 background cut into 4096 rectangles on
 * four pages, with and without a slight scale. BackgroundRects writes the rectangle list as text,
 * PackedImageRects parses it, and BlankPagesLoader supplies a blank texture whenever the sprite
 * asks for a page. The sprite's draw goes into a shared sprite batcher, EndFrame flushes it, and
 * the recorded draws and locks are cleared outside the timed part.
 */
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "engine/graphics/AtlasLoader.h"
#include "engine/graphics/PackedImageRects.h"
#include "engine/graphics/PackedSprite.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/GraphicFactory.h"
#include "engine/render/testing/RecordingPrimitiveRenderer.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace {

// Pages as empty textures, without image data.
class BlankPagesLoader : public kol::AtlasLoader {
public:
    explicit BlankPagesLoader(const kol::RefCounterPtr<kol::Renderer>& renderer) : renderer_(renderer) {}

    void Load(uint32_t /*page*/, int /*flags*/, kol::CachedTexture& out,
              kol::RefCounterPtr<kol::Image>* /*imageHolder*/) override {
        // Every page request gets a fresh blank 2048 x 2048 texture whatever the page number, and
        // the image holder is left untouched.
        renderer_->GetGraphicFactory().CreateEmptyTexture(0, {2048, 2048}, kol::RGBA8888, out.texture);
    }

private:
    kol::RefCounterPtr<kol::Renderer> renderer_;
};

// A 4096 x 4096 background cut into 64 x 64 rectangles on four 2048 pages.
std::string BackgroundRects() {
    std::ostringstream text;
    // The header gives the full width, the full height and the number of page groups that follow.
    text << "4096 4096 4";
    for (int page = 0; page < 4; ++page) {
        text << " (" << page << " 1024";
        for (int i = 0; i < 1024; ++i) {
            // Pages 0 to 3 take the four 2048 quadrants, left to right and then top to bottom, on
            // a 32 x 32 grid of 64-pixel cells. For example, page 3 with i = 33 gives x = y = 2048
            // + 64 = 2112 and source rectangle 64..128 on both axes.
            const int x = (page % 2) * 2048 + i % 32 * 64;
            const int y = (page / 2) * 2048 + i / 32 * 64;
            const int u = i % 32 * 64;
            const int v = i / 32 * 64;
            text << " (" << x << ' ' << y << ' ' << u << ' ' << u + 64 << ' ' << v << ' ' << v + 64 << ')';
        }
        text << ')';
    }
    return text.str();
}

// The background at the world's origin, 800 x 600 of it visible: untransformed
// it sends only the rectangles on screen; scaled by 1.01 it sends all 4096.
void BM_DrawPackedBackground(benchmark::State& state) {
    // Argument 0 draws the background untransformed and argument 1 draws it scaled.
    const bool scaled = state.range(0) != 0;
    const kol::RefCounterPtr<kol::testing::TestWindow> window = kol::MakeRef<kol::testing::TestWindow>();
    const kol::RefCounterPtr<kol::testing::RecordingRenderer> renderer =
        kol::MakeRef<kol::testing::RecordingRenderer>(window);
    BlankPagesLoader pages(renderer);
    const kol::RefCounterPtr<kol::PackedSprite> background = kol::MakeRef<kol::PackedSprite>(
        renderer, kol::MakeRef<kol::PackedImageRects>(BackgroundRects()), pages, 0, false);
    if (scaled) {
        background->SetScale(1.01f, 1.01f, 0);
    }
    kol::SharedPrimitiveBatcher batcher(renderer, kol::kSpriteVertexFormat);
    // The cast relies on the recording renderer giving the batcher a RecordingPrimitiveRenderer.
    auto& device = static_cast<kol::testing::RecordingPrimitiveRenderer&>(batcher->GetPrimitiveRenderer());
    for (auto _ : state) {
        background->Draw();
        renderer->EndFrame();
        // Clearing happens with the timer paused, so the bookkeeping is not measured, yet the
        // recordings never pile up across iterations.
        state.PauseTiming();
        renderer->draws.clear();
        device.ClearLocks();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrawPackedBackground)->Arg(0)->Arg(1)->ArgName("scaled")->Unit(benchmark::kMicrosecond);

}  // namespace
