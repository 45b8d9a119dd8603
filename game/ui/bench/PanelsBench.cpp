#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/base/Random.h"
#include "engine/stdscreens/TScreen.h"
#include "game/state/GameStateAdventure.h"
#include "game/ui/ResourcePanelController.h"
#include "game/ui/TimePanelController.h"
#include "game/ui/WindowPixelMapping.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace {

constexpr int kTrailCount = 200;
constexpr float kFrame = 1.0f / 60.0f;

// A point circling the screen's middle twice as fast as any trail flies
// (2,000 world units a second against at most 1,000): trails that start near
// the middle chase it round an inner circle for good and stay alive, bending
// and emitting, however long the benchmark runs.
class CirclingTarget : public Ombrion::UIBinding {
public:
    explicit CirclingTarget(const kol::Screen& screen) : screen_(screen) {}

    kol::FloatPoint GetPosition() const override {
        const float angle = time * 2000.0f / kRadius;
        return Ombrion::MapScreenPointToWindow(
            screen_, {512.0f + kRadius * std::cos(angle), 384.0f + kRadius * std::sin(angle)});
    }
    int Attach() override { return 0; }
    void Detach(int /*token*/) override {}

    float time = 0.0f;

private:
    static constexpr float kRadius = 350.0f;
    const kol::Screen& screen_;
};

// The collected share of each resource: one done, one bubbling high, one low.
constexpr float kResourceShares[] = {1.2f, 0.9f, 0.55f};

// One frame of a level screen's panels with 200 trails in flight: the shipped
// time panel in its running-out state (the bar moving, the warning's effect
// and sound), the trails of the shipped time tool's effect, and the shipped
// resource panel with its bars moving, bubbles and a done mark, over the
// recording back end.
void BM_AdvanceTwoHundredTrailsAndBothPanels(benchmark::State& state) {
    Ombrion::testing::ShippedPanelBed bed(KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::Recording);
    bed.WriteScreens(
        "<Level><TPanel><Time copy_contents=\"project/Panels/Time\"/></TPanel>"
        "<TPanel><Resources copy_contents=\"project/Panels/Resources\"/></TPanel></Level>");
    const kol::RefCounterPtr<kol::TScreen> screen = bed.MakeScreen("Level");
    Ombrion::GameStateAdventure& adventure = bed.GetState().GetAdventure();
    adventure.GetMainRecord().levelTime = 40.0f;
    for (int resource = 0; resource < 3; ++resource) {
        adventure.SetResourceAmount(resource,
                                    kResourceShares[resource] * adventure.GetResourceAmount(resource, true));
    }
    Ombrion::TimePanelController panel(*screen, bed.GetStatePtr(), 0);
    const auto resources = kol::MakeRef<Ombrion::ResourcePanelController>(*screen, bed.GetStatePtr());
    kol::SeedRandom(1);
    const auto target = kol::MakeRef<CirclingTarget>(*screen);
    for (int trail = 0; trail < kTrailCount; ++trail) {
        const float angle = static_cast<float>(trail) * 0.7f;
        const float radius = 20.0f + static_cast<float>(trail % 10) * 6.0f;
        const kol::FloatPoint start{512.0f + radius * std::cos(angle), 384.0f + radius * std::sin(angle)};
        panel.GetTrails().StartBound(
            Ombrion::TrailSpec(trail % 2 == 0 ? "BonusTime" : "BonusTimeUp", 1.0f, "", ""), target, start);
    }
    // The emitters fill with particles, the bars slide to their shares.
    for (int frame = 0; frame < 120; ++frame) {
        target->time += kFrame;
        panel.Update(kFrame, true);
        resources->Update(kFrame);
        screen->GetObjects().Update(kFrame);
    }
    for (size_t trail = 0; trail < panel.GetTrails().GetTrailCount(); ++trail) {
        if (!panel.GetTrails().GetTrailEmitter(trail)->GetEmitter().IsPlaying()) {
            state.SkipWithError("A trail's emitter shows no particles.");
            return;
        }
    }
    for (auto _ : state) {
        target->time += kFrame;
        panel.Update(kFrame, true);
        resources->Update(kFrame);
        screen->GetObjects().Update(kFrame);
    }
    if (panel.GetTrails().GetTrailCount() != kTrailCount) {
        state.SkipWithError("A trail arrived: the benchmark no longer measures 200 of them.");
    }
}
BENCHMARK(BM_AdvanceTwoHundredTrailsAndBothPanels)->Unit(benchmark::kMicrosecond);

}  // namespace
