// Frames of the live highscores panel while the score climbs through a list
// of 1000 entries and passes one about twice a second (the lines of a pass
// animate for a second and a half, so that passes overlap): the table's update for
// the new score and the drawer's line animations, alone and with the
// screen's update and drawing of the panel's lines to the recording back end.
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
// Entries stand kSpacing points apart: the score passes one every 34 frames.
constexpr int64_t kSpacing = 100;
constexpr int64_t kScoreStep = 3;

void ForgetRecords(kol::Renderer& renderer) {
    auto& recording = static_cast<kol::testing::RecordingRenderer&>(renderer);
    recording.draws.clear();
    recording.clears.clear();
    const kol::SharedPrimitiveBatcher batcher(recording.GetReference(), kol::kSpriteVertexFormat);
    static_cast<kol::testing::RecordingPrimitiveRenderer&>(batcher->GetPrimitiveRenderer()).ClearLocks();
}

// The panel on a screen of its own over the list, playing from 0.
class LivePanel {
public:
    LivePanel()
        : bed_(Ombrion::testing::WriteHighscoresPanelData, kol::testing::TestRenderer::Recording),
          source_(kol::MakeRef<Ombrion::testing::FixedListSource>(MakeScores())) {
        bed_.WriteScreens("<Scores>" + Ombrion::testing::HighscoresPanel() + "</Scores>");
        screen_ = bed_.MakeScreen("Scores");
        screen_->GetObjects().FindObjectRecursive("Highscores", panel_);
        drawer_ = kol::MakeRef<Ombrion::HighscoresDrawer>(panel_, source_, 5, 0);
    }
    ~LivePanel() {
        drawer_.Reset();
        panel_.Reset();
        screen_.Reset();
    }
    LivePanel(const LivePanel&) = delete;
    LivePanel& operator=(const LivePanel&) = delete;

    // The score of the next frame, and the drawer's animations.
    void Play() {
        score_ = score_ > kSpacing * kEntries ? 0 : score_ + kScoreStep;
        drawer_->GetTable()->SetCurrentScore(score_);
        drawer_->Update(kFrame);
    }
    // The screen's update and drawing, as the main loop makes them.
    void Draw() const {
        kol::Renderer& renderer = GetRenderer();
        renderer.BeginFrame();
        screen_->Update();
        screen_->Render();
        renderer.EndFrame();
        renderer.Present();
    }
    bool IsFollowing() const { return drawer_->GetTable()->IsRankFound() && drawer_->GetLines().size() >= 5; }
    kol::Renderer& GetRenderer() const { return *bed_.GetContext().GetRenderer(); }

private:
    static std::vector<int64_t> MakeScores() {
        std::vector<int64_t> scores;
        for (int i = 1; i <= kEntries; ++i) {
            scores.push_back(kSpacing * i);
        }
        return scores;
    }

    Ombrion::testing::PanelBed bed_;
    kol::RefCounterPtr<Ombrion::testing::FixedListSource> source_;
    kol::RefCounterPtr<kol::TScreen> screen_;
    kol::RefCounterPtr<kol::TPanel> panel_;
    kol::RefCounterPtr<Ombrion::HighscoresDrawer> drawer_;
    int64_t score_ = 0;
};

void BM_LiveHighscoresPanelUpdate(benchmark::State& benchmarkState) {
    LivePanel panel;
    for (auto _ : benchmarkState) {
        panel.Play();
    }
    if (!panel.IsFollowing()) {
        benchmarkState.SkipWithError("The panel did not follow the score.");
    }
}
BENCHMARK(BM_LiveHighscoresPanelUpdate)->Unit(benchmark::kMicrosecond);

void BM_LiveHighscoresPanelFrame(benchmark::State& benchmarkState) {
    LivePanel panel;
    int64_t frames = 0;
    for (auto _ : benchmarkState) {
        panel.Play();
        panel.Draw();
        if (++frames % 64 == 0) {
            benchmarkState.PauseTiming();
            ForgetRecords(panel.GetRenderer());
            benchmarkState.ResumeTiming();
        }
    }
    if (!panel.IsFollowing()) {
        benchmarkState.SkipWithError("The panel did not follow the score.");
    }
}
BENCHMARK(BM_LiveHighscoresPanelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
