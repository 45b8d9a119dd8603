#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/BitmapFontImplManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Text.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/RecordingPrimitiveRenderer.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace {

constexpr size_t kParagraphLength = 2000;

// Words of ordinary prose, repeated until the paragraph is long enough.
std::string MakeParagraph() {
    const char* const words[] = {"The",    "quick", "brown",     "fox",   "jumps", "over",   "the",
                                 "lazy",   "dog,",  "and",       "every", "level", "brings", "new",
                                 "stones", "for",   "building.", "Match", "three", "or",     "more!"};
    std::string text;
    for (size_t index = 0; text.size() < kParagraphLength; ++index) {
        text += words[index % std::size(words)];
        text += ' ';
    }
    text.resize(kParagraphLength);
    return text;
}

// DejaVu Sans at 20 pixels through the FreeType loader, over the recording
// back end, with a paragraph in a box 600 wide and as high as given (0: as
// high as the text, which lays the text out twice).
struct ParagraphScene {
    explicit ParagraphScene(float boxHeight) {
        kol::ResourceLoader::GetInstance()->SetLanguageId("EN");
        data.WriteGameData("gfx/common/fonts/DejaVuSans.ttf",
                           kol::testing::ReadFileText(std::string(KOL_FONT_FOLDER) + "/DejaVuSans.ttf"));
        data.WriteGameData("gfx/common/fonts/DejaVu.xml",
                           "<Font><ALL><Source>DejaVuSans.ttf</Source><Size>15</Size></ALL></Font>");
        const kol::RefCounterPtr<kol::BitmapFont> font = kol::MakeRef<kol::BitmapFont>(manager, "DejaVu");
        text = kol::MakeRef<kol::Text>(600.0f, boxHeight, font, MakeParagraph(), false, 0, 0.0f, 2.0f);
    }

    // Forgets what the recording device kept of the last frame.
    void ForgetDraws() {
        renderer->draws.clear();
        static_cast<kol::testing::RecordingPrimitiveRenderer&>(batcher->GetPrimitiveRenderer()).ClearLocks();
    }

    kol::testing::LoaderDataFolder data;
    kol::RefCounterPtr<kol::testing::TestWindow> window = kol::MakeRef<kol::testing::TestWindow>();
    kol::RefCounterPtr<kol::testing::RecordingRenderer> renderer =
        kol::MakeRef<kol::testing::RecordingRenderer>(window);
    kol::SharedPrimitiveBatcher batcher{renderer, kol::kSpriteVertexFormat};
    kol::RefCounterPtr<kol::impl::BitmapFontImplManager> manager =
        kol::MakeRef<kol::impl::BitmapFontImplManager>(renderer);
    kol::RefCounterPtr<kol::Text> text;
};

// Laying the paragraph out and drawing it into the batcher, as a text does
// after it changed; the goal is at most 200 us. The argument is the box height.
void BM_TextLayOutAndDrawParagraph(benchmark::State& state) {
    ParagraphScene scene(static_cast<float>(state.range(0)));
    size_t draws = 0;
    for (auto _ : state) {
        scene.text->UpdateLayout();
        scene.text->Draw();
        scene.renderer->EndFrame();
        state.PauseTiming();
        draws = scene.renderer->draws.size();
        scene.ForgetDraws();
        state.ResumeTiming();
    }
    state.counters["draws"] = static_cast<double>(draws);
}
BENCHMARK(BM_TextLayOutAndDrawParagraph)->Arg(480)->Arg(0)->Unit(benchmark::kMicrosecond);

// The two halves of the above, to see where the time goes.
void BM_TextLayOutParagraph(benchmark::State& state) {
    ParagraphScene scene(static_cast<float>(state.range(0)));
    for (auto _ : state) {
        scene.text->UpdateLayout();
    }
}
BENCHMARK(BM_TextLayOutParagraph)->Arg(480)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_TextDrawLaidOutParagraph(benchmark::State& state) {
    ParagraphScene scene(480.0f);
    scene.text->UpdateLayout();
    for (auto _ : state) {
        scene.text->Draw();
        scene.renderer->EndFrame();
        state.PauseTiming();
        scene.ForgetDraws();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TextDrawLaidOutParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
