// Whole frames of the shipped adventure screen on the first level of the
// shipped adventure, to the recording back end: the screen's update (the
// level's state, the panels, the trails and the board) and its drawing (the
// backdrop, the panels, the board with its upper layers between them, the
// trails and the time panel over everything), while the board cascades and
// 50 trails fly to the resource panel. Pin the program to one core to read
// its figures as one core's:
//
//   taskset -c 3 build/bench/game/modes/ombrion_modes_bench
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/base/testing/FakeClock.h"
#include "engine/render/PrimitiveBatcher.h"
#include "engine/render/PrimitiveState.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererEventSink.h"
#include "engine/render/testing/RecordingPrimitiveRenderer.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "engine/screens/GameContext.h"
#include "engine/stdscreens/ModalResult.h"
#include "engine/stdscreens/ScreenManager.h"
#include "game/board/field/FieldDrawContext.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/screen/MatchScreen.h"
#include "game/modes/AdventureScreen.h"
#include "game/modes/GameScreenShell.h"
#include "game/modes/testing/ShippedAdventure.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"
#include "game/state/GameState.h"
#include "game/state/GameStateAdventure.h"
#include "game/ui/ResourcePanelController.h"
#include "game/ui/TrailEffects.h"
#include "game/ui/TrailSpec.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace {

using kol::RefCounterPtr;

constexpr float kFrame = 1.0f / 60.0f;
// The trails kept in flight while frames are measured.
constexpr size_t kFlyingTrails = 50;
// The cascade's frames are measured while at least this many drawers animate.
constexpr size_t kCascadeDrawers = 40;
// The vertices of the particle effects' batches.
constexpr int kParticleVertexFormat = kol::kVertexPosition | kol::kVertexColor | kol::kVertexTexCoords0;
// The game's settings are never opened here.
class NoShell : public Ombrion::GameScreenShell {
public:
    kol::ModalResult RunSettingsInLevel(Ombrion::GameState& /*state*/) override { return {}; }
};

// Moves the clock on by one frame at every present, so that every frame
// lasts a sixtieth of a second.
class FrameClock : public kol::RendererEventSink {
public:
    explicit FrameClock(kol::testing::FakeClock& clock) : clock_(clock) {}
    void OnPresent(kol::Renderer* /*renderer*/) override { clock_.time += kFrame; }

private:
    kol::testing::FakeClock& clock_;
};

// The shipped adventure screen as the main screen of a screen manager on the
// recording back end, on the shipped first level (StartShippedFirstLevel).
class ShippedAdventure {
public:
    ShippedAdventure() : bed_(KOL_SHIPPED_DATA_ROOT, kol::testing::TestRenderer::Recording) {
        Ombrion::testing::StartShippedFirstLevel(bed_);
        frameSubscription_ = kol::EventSubscription(GetRenderer(), &frameClock_);
        manager_ = kol::MakeRef<kol::ScreenManager>(bed_.GetContextPtr());
        screen_ =
            kol::MakeRef<Ombrion::AdventureScreen>(manager_, shell_, bed_.GetStatePtr(), kol::ProgressInfo());
        manager_->ShowScreen(screen_, false, 0.0);
        screen_->Show(0);
    }
    ~ShippedAdventure() {
        manager_->ReleaseScreens();
        screen_.Reset();
        manager_.Reset();
    }
    ShippedAdventure(const ShippedAdventure&) = delete;
    ShippedAdventure& operator=(const ShippedAdventure&) = delete;

    // Runs the screen manager's frames until the board has appeared; false
    // when it never does.
    bool StartPlaying() {
        constexpr int kStepLimit = 60 * 20;
        for (int step = 0; step < kStepLimit; ++step) {
            if (IsPlaying()) {
                return true;
            }
            bed_.GetContext().Fire(&kol::GameContextEventSink::OnStepRequested, bed_.GetContext(), kFrame);
            ForgetRecords();
        }
        return IsPlaying();
    }
    bool IsPlaying() const { return screen_->GetRunState() == Ombrion::AdventureScreen::RunState::Playing; }

    // One frame of the screen, as the main loop makes it.
    void RecordFrame() {
        kol::Renderer& renderer = GetRenderer();
        renderer.BeginFrame();
        screen_->Update();
        screen_->Render();
        renderer.EndFrame();
        renderer.Present();
    }

    // The recording back end keeps every draw and every lock of its vertex
    // buffers: they are let go between frames, outside the measured time.
    void ForgetRecords() {
        auto& renderer = static_cast<kol::testing::RecordingRenderer&>(GetRenderer());
        renderer.draws.clear();
        renderer.clears.clear();
        for (const int format : {kol::kSpriteVertexFormat, kParticleVertexFormat}) {
            const kol::SharedPrimitiveBatcher batcher(renderer.GetReference(), format);
            static_cast<kol::testing::RecordingPrimitiveRenderer&>(batcher->GetPrimitiveRenderer())
                .ClearLocks();
        }
    }

    // The quads the frame recorded so far drew.
    size_t CountRecordedQuads() {
        const auto& renderer = static_cast<kol::testing::RecordingRenderer&>(GetRenderer());
        size_t vertices = 0;
        for (const kol::testing::RecordedDraw& draw : renderer.draws) {
            vertices += static_cast<size_t>(draw.count);
        }
        return vertices / 4;
    }

    kol::Renderer& GetRenderer() const { return *bed_.GetContext().GetRenderer(); }
    Ombrion::AdventureScreen& GetScreen() const { return *screen_; }
    Ombrion::GameStateAdventure& GetAdventure() const { return bed_.GetState().GetAdventure(); }
    Ombrion::MatchLogic& GetLogic() const { return screen_->GetBoard().GetMatchLogic(); }

private:
    // Declared first: the clock serves everything below it.
    kol::testing::FakeClock clock_;
    Ombrion::testing::ShippedPanelBed bed_;
    FrameClock frameClock_{clock_};
    NoShell shell_;
    RefCounterPtr<kol::ScreenManager> manager_;
    RefCounterPtr<Ombrion::AdventureScreen> screen_;
    kol::EventSubscription frameSubscription_;
};

// Keeps the level in play however long the benchmark runs: the clock stands
// at half the level's time, and the building stone, which would solve the
// level once the last tile is gone, never comes.
void KeepLevelRunning(ShippedAdventure& adventure) {
    Ombrion::GameStateAdventure& state = adventure.GetAdventure();
    state.SetElapsedTime(state.GetTimeLimit() * 0.5f);
    adventure.GetLogic().SetStonePending(false);
}

// Cascades started by destroying every symbol of the board once nothing
// moves on it, as under a tool's strike; the board then falls and refills.
class Cascade {
public:
    explicit Cascade(ShippedAdventure& adventure) : adventure_(adventure), still_(CountDrawers()) {}

    // Runs unmeasured frames, starting a new cascade where nothing moves,
    // until enough drawers animate; false when that never happens.
    bool RunUntilBusy() {
        constexpr int kFrameLimit = 600;
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            if (IsBusy()) {
                return true;
            }
            if (IsStill()) {
                still_ = CountDrawers();
                DestroyEverySymbol();
            }
            adventure_.RecordFrame();
            adventure_.ForgetRecords();
            KeepLevelRunning(adventure_);
        }
        return false;
    }
    bool IsBusy() const { return CountDrawers() >= still_ + kCascadeDrawers; }
    double CountAnimating() const {
        return static_cast<double>(CountDrawers()) - static_cast<double>(still_);
    }

private:
    size_t CountDrawers() const {
        const Ombrion::FieldDrawer& field = adventure_.GetScreen().GetBoard().GetFieldDrawer();
        size_t count = 0;
        for (int layer = 0; layer < Ombrion::FieldDrawer::kLayerCount; ++layer) {
            count += field.GetLayer(layer).size();
        }
        return count;
    }
    bool IsStill() const {
        const Ombrion::MatchLogic& logic = adventure_.GetLogic();
        return logic.GetHeldCellCount() == 0 && !logic.NeedsSettle();
    }
    void DestroyEverySymbol() {
        Ombrion::MatchLogic& logic = adventure_.GetLogic();
        const Ombrion::MatchLogic::SettleGuard guard(logic);
        const Ombrion::Field& field = logic.GetField();
        for (int32_t y = 0; y < field.GetHeight(); ++y) {
            for (int32_t x = 0; x < field.GetWidth(); ++x) {
                if (Ombrion::Cell* cell = field.GetCellAt({x, y})) {
                    logic.DestroySymbol(*cell);
                }
            }
        }
    }

    ShippedAdventure& adventure_;
    size_t still_;
};

// Keeps 50 trails flying from the board's cells, one after the other, to the
// resource panel's icons of the board's three resources.
class TrailLoad {
public:
    explicit TrailLoad(ShippedAdventure& adventure) : adventure_(adventure) {}

    void StartTrails() {
        Ombrion::TrailEffects& trails = adventure_.GetScreen().GetTrails();
        const Ombrion::Field& field = adventure_.GetLogic().GetField();
        const Ombrion::FieldDrawContext& board = adventure_.GetScreen().GetBoard().GetFieldDrawContext();
        for (size_t flying = CountFlying(); flying < kFlyingTrails; ++flying) {
            const Ombrion::CellPosition cell = NextCell(field);
            const Ombrion::SymbolCode resource = field.GetSymbols()[nextResource_++ % kResourceCount];
            kol::FloatPoint target;
            if (!adventure_.GetScreen().GetResourcePanel().GetIconPosition(resource, target)) {
                return;
            }
            const kol::FloatPoint start =
                board.CellToScreen({static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f});
            trails.Start(start, target, Ombrion::TrailSpec("SymbolTrail", 1.0f, "upload_resources_fly", ""));
        }
    }
    size_t CountFlying() const {
        const Ombrion::TrailEffects& trails = adventure_.GetScreen().GetTrails();
        size_t flying = 0;
        for (size_t index = 0; index < trails.GetTrailCount(); ++index) {
            flying += trails.GetTrailState(index).arrived ? 0 : 1;
        }
        return flying;
    }

private:
    static constexpr size_t kResourceCount = 3;

    // The board's real cells in turn, row by row.
    Ombrion::CellPosition NextCell(const Ombrion::Field& field) {
        const int32_t cells = field.GetWidth() * field.GetHeight();
        for (int32_t tried = 0; tried < cells; ++tried) {
            const int32_t slot = nextCell_++ % cells;
            const Ombrion::CellPosition position{slot % field.GetWidth(), slot / field.GetWidth()};
            const Ombrion::Cell* cell = field.GetCellAt(position);
            if (cell != nullptr && cell->IsReal()) {
                return position;
            }
        }
        return {0, 0};
    }

    ShippedAdventure& adventure_;
    int32_t nextCell_ = 0;
    size_t nextResource_ = 0;
};

// Frames of the playing screen in which the board cascades (at least 40 of
// its drawers animate) and 50 trails fly; the frames between two cascades
// run unmeasured.
void BM_AdventureFrameDuringCascadeWithTrails(benchmark::State& state) {
    ShippedAdventure adventure;
    if (!adventure.StartPlaying()) {
        state.SkipWithError("The board never appears.");
        return;
    }
    Cascade cascade(adventure);
    TrailLoad trails(adventure);
    double animating = 0.0;
    double flying = 0.0;
    double quads = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool busy = cascade.RunUntilBusy();
        trails.StartTrails();
        animating += cascade.CountAnimating();
        flying += static_cast<double>(trails.CountFlying());
        state.ResumeTiming();
        if (!busy || !adventure.IsPlaying()) {
            state.SkipWithError("The board never cascades, or the level ended.");
            return;
        }
        adventure.RecordFrame();
        state.PauseTiming();
        quads += static_cast<double>(adventure.CountRecordedQuads());
        adventure.ForgetRecords();
        KeepLevelRunning(adventure);
        state.ResumeTiming();
    }
    state.counters["animating"] = benchmark::Counter(animating, benchmark::Counter::kAvgIterations);
    state.counters["trails"] = benchmark::Counter(flying, benchmark::Counter::kAvgIterations);
    state.counters["quads"] = benchmark::Counter(quads, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AdventureFrameDuringCascadeWithTrails)->Unit(benchmark::kMicrosecond);

}  // namespace
