// One frame of the live highscores panel, to the recording back end, while
// the score climbs through a list of 1000 entries and passes one every few
// frames: the table's update for the new score, the drawer's line
// animations, and the screen's update and drawing of the panel's lines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/render/PrimitiveBatcher.h"
#include "engine/render/Renderer.h"
#include "engine/render/testing/RecordingPrimitiveRenderer.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "engine/stdscreens/TScreen.h"
#include "engine/ui/TPanel.h"
#include "game/modes/HighscoresDrawer.h"
#include "game/modes/testing/HighscoresPanelLayout.h"
#include "game/ui/testing/PanelBed.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kEntries = 1000;
// Entries stand 10 points apart: the score passes one every four frames.
constexpr int64_t kScoreStep = 3;

void ForgetRecords(kol::Renderer& renderer) {
    auto& recording = static_cast<kol::testing::RecordingRenderer&>(renderer);
    recording.draws.clear();
    recording.clears.clear();
    const kol::SharedPrimitiveBatcher batcher(recording.GetReference(), kol::kSpriteVertexFormat);
    static_cast<kol::testing::RecordingPrimitiveRenderer&>(batcher->GetPrimitiveRenderer()).ClearLocks();
}

void BM_LiveHighscoresPanelFrame(benchmark::State& benchmarkState) {
    const Ombrion::testing::PanelBed bed(Ombrion::testing::WriteHighscoresPanelData,
                                         kol::testing::TestRenderer::Recording);
    bed.WriteScreens("<Scores>" + Ombrion::testing::HighscoresPanel() + "</Scores>");
    kol::RefCounterPtr<kol::TScreen> screen = bed.MakeScreen("Scores");
    kol::RefCounterPtr<kol::TPanel> panel;
    screen->GetObjects().FindObjectRecursive("Highscores", panel);
    std::vector<int64_t> scores;
    for (int i = 1; i <= kEntries; ++i) {
        scores.push_back(10 * i);
    }
    const auto source = kol::MakeRef<Ombrion::testing::FixedListSource>(scores);
    auto drawer = kol::MakeRef<Ombrion::HighscoresDrawer>(panel, source, 5, 0);
    kol::Renderer& renderer = *bed.GetContext().GetRenderer();
    int64_t score = 0;
    int64_t frames = 0;
    for (auto _ : benchmarkState) {
        score = score > 10 * kEntries ? 0 : score + kScoreStep;
        drawer->GetTable()->SetCurrentScore(score);
        drawer->Update(kFrame);
        renderer.BeginFrame();
        screen->Update();
        screen->Render();
        renderer.EndFrame();
        renderer.Present();
        ++frames;
        if (frames % 64 == 0) {
            benchmarkState.PauseTiming();
            ForgetRecords(renderer);
            benchmarkState.ResumeTiming();
        }
    }
    if (!drawer->GetTable()->IsRankFound() || drawer->GetLines().size() < 5) {
        benchmarkState.SkipWithError("The panel did not follow the score.");
    }
    drawer.Reset();
    panel.Reset();
    screen.Reset();
}
BENCHMARK(BM_LiveHighscoresPanelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
