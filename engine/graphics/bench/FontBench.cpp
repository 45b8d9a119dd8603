/*
 * Copies DejaVu Sans into a temporary data root, describes it there as the font "Sans", and points
 * the process-wide resource loader at that root. Two benchmarks then use it: one times building a
 * FreeType font loader, the other times drawing a prepared glyph run and flushing it through the
 * recording renderer. Each benchmark builds its own SansData first, so the loader's data directory
 * and language are set before any font is created, and the folder stays alive until the benchmark
 * returns.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/BitmapFontDrawer.h"
#include "engine/graphics/BitmapFontImplManager.h"
#include "engine/graphics/FreeTypeFontLoader.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace {

// A data root holding DejaVu Sans as the FreeType font "Sans" at 16 points.
class SansData {
public:
    SansData() {
        // The fonts folder sits under GameData/gfx/common/fonts inside the temporary folder, while
        // the data directory is set to the folder itself.
        const std::filesystem::path fonts = folder_.Path() / "GameData" / "gfx" / "common" / "fonts";
        std::filesystem::create_directories(fonts);
        kol::testing::WriteFileText(
            (fonts / "DejaVuSans.ttf").string(),
            kol::testing::ReadFileText(std::string(KOL_FONT_FOLDER) + "/DejaVuSans.ttf"));
        // The description names the copied file as its source at size 16 under one ALL element.
        kol::testing::WriteFileText((fonts / "Sans.xml").string(),
                                    "<Sans><ALL><Source>DejaVuSans.ttf</Source><Size>16</Size></ALL></Sans>");
        // The resource loader is a single shared instance, so every SansData overwrites the data
        // directory that the previous benchmark set.
        kol::ResourceLoader::GetInstance()->SetDataDirectory(folder_.Path().string());
        kol::ResourceLoader::GetInstance()->SetLanguageId("EN");
    }

private:
    kol::testing::TemporaryFolder folder_;
};

// Rendering the 239 characters of the built-in list and placing them on pages.
void BM_LoadFreeTypeFont(benchmark::State& state) {
    const SansData data;
    for (auto _ : state) {
        // Each iteration builds and then releases a whole loader, and DoNotOptimize keeps that
        // work from being dropped.
        benchmark::DoNotOptimize(kol::MakeRef<kol::impl::FreeTypeFontLoader>("Sans"));
    }
}
BENCHMARK(BM_LoadFreeTypeFont)->Unit(benchmark::kMillisecond);

// Drawing a run of 2,000 glyphs and flushing the batch: with the glyphs on one
// shared page the run is one draw.
void BM_DrawTwoThousandGlyphs(benchmark::State& state) {
    const SansData data;
    const kol::RefCounterPtr<kol::testing::TestWindow> window = kol::MakeRef<kol::testing::TestWindow>();
    const kol::RefCounterPtr<kol::testing::RecordingRenderer> renderer =
        kol::MakeRef<kol::testing::RecordingRenderer>(window);
    const kol::RefCounterPtr<kol::impl::BitmapFontImplManager> manager =
        kol::MakeRef<kol::impl::BitmapFontImplManager>(renderer);
    const kol::RefCounterPtr<kol::BitmapFont> font = kol::MakeRef<kol::BitmapFont>(manager, "Sans");
    kol::RefCounterPtr<kol::BitmapFontDrawer> drawer;
    font->CreateDrawer(drawer, 0.0f, 0.0f);
    std::string text;
    // The 45-character sentence is repeated 45 times (2025 characters) and then cut to exactly
    // 2000.
    while (text.size() < 2000) {
        text += "The quick brown fox jumps over the lazy dog. ";
    }
    text.resize(2000);
    // The glyphs are looked up once, outside the timed loop, so only drawing and flushing are
    // measured.
    const kol::impl::GlyphRun glyphs = drawer->GetGlyphs(text);
    size_t draws = 0;
    for (auto _ : state) {
        // The pen is passed as a mutable point, so it is reset to start every iteration at the
        // origin.
        kol::FloatPoint pen{0.0f, 0.0f};
        drawer->DrawGlyphs(glyphs, false, pen);
        renderer->EndFrame();
        // Only the last iteration's count survives, and clearing the recording keeps it from
        // growing across iterations.
        draws = renderer->draws.size();
        renderer->draws.clear();
    }
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_DrawTwoThousandGlyphs)->Unit(benchmark::kMicrosecond);

}  // namespace
