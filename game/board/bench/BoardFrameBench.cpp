// Frames of a 10 x 10 board on the shipped match screen: at rest and during a
// cascade over the recording back end (the board's own work and the draws it
// hands the renderer), and whole frames through the Direct3D 8 back end over
// the software device at 1024 x 768. The software device draws on the calling
// thread; pin the program to one core to read its figures as one core's:
//
//   taskset -c 3 build/bench/game/board/ombrion_board_bench
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/base/Color.h"
#include "engine/core/base/Random.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/graphics/Sprite.h"
#include "engine/render/PrimitiveBatcher.h"
#include "engine/render/PrimitiveState.h"
#include "engine/render/Renderer.h"
#include "engine/render/testing/RecordingPrimitiveRenderer.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "game/board/FieldDrawer.h"
#include "game/board/MatchScreen.h"
#include "game/board/PlainBoardStyler.h"
#include "game/rules/Field.h"
#include "game/rules/MatchLogic.h"
#include "game/ui/testing/ShippedPanelBed.h"

namespace {

using kol::RefCounterPtr;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBoardSide = 10;
// The cascade's frames are measured while at least this many drawers animate.
constexpr size_t kCascadeDrawers = 100;
constexpr kol::Color kBackground{19, 26, 69, 255};
// The vertices of the particle effects' batches.
constexpr int kParticleVertexFormat = kol::kVertexPosition | kol::kVertexColor | kol::kVertexTexCoords0;

// A 10 x 10 level: its top row generates, the middle 6 x 6 cells carry one or
// two tile layers and four cells a chain, and its grid's last row stays free
// for the border under it, as on a shipped board.
RefCounterPtr<Ombrion::Field> MakeLevelField() {
    std::string level = "<Level><Field field_width='10' field_height='11'>";
    for (int y = 1; y <= kBoardSide; ++y) {
        for (int x = 1; x <= kBoardSide; ++x) {
            const bool middle = x >= 3 && x <= 8 && y >= 3 && y <= 8;
            const bool chained = (x == 1 || x == kBoardSide) && (y == 5 || y == 6);
            level += "<Cell x='" + std::to_string(x) + "' y='" + std::to_string(y) + "'" +
                     (y == 1 ? " type='GENERATOR'" : "") + (chained ? " lock='1'" : "") + ">" +
                     (middle ? "<Group tile='" + std::to_string(2 + (x + y) % 2) + "'/>" : "") + "</Cell>";
        }
    }
    level += "</Field></Level>";
    const RefCounterPtr<Ombrion::Field> board = Ombrion::Field::FromLevel(*kol::testing::ParseXml(level), {});
    return Ombrion::Field::Clone(*board, {100, 101, 102, 103, 104}, 300);
}

// The board on the shipped match screen, built up and settled.
class ShippedBoard {
public:
    explicit ShippedBoard(kol::testing::TestRenderer renderer) : bed_(KOL_SHIPPED_DATA_ROOT, renderer) {
        kol::SeedRandom(1);
        logic_ = kol::MakeRef<Ombrion::MatchLogic>(MakeLevelField(), true, true, random_);
        screen_ =
            kol::MakeRef<Ombrion::MatchScreen>(logic_, bed_.GetContextPtr(), kol::ProgressInfo(), styler_);
        Update();
    }
    ~ShippedBoard() { screen_.Reset(); }
    ShippedBoard(const ShippedBoard&) = delete;
    ShippedBoard& operator=(const ShippedBoard&) = delete;

    void Update() {
        screen_->GetClock().delta = kFrame;
        screen_->Update();
    }
    void Draw() {
        screen_->Render();
        screen_->DrawUpper();
    }
    kol::Renderer& GetRenderer() const { return *bed_.GetContext().GetRenderer(); }

    size_t CountDrawers() const {
        size_t count = 0;
        for (int layer = 0; layer < Ombrion::FieldDrawer::kLayerCount; ++layer) {
            count += screen_->GetFieldDrawer().GetLayer(layer).size();
        }
        return count;
    }
    // Nothing falls, fades in or is destroyed, and nothing waits to settle.
    bool IsStill() const { return logic_->GetHeldCellCount() == 0 && !logic_->NeedsSettle(); }
    // Every symbol goes with its destroy animation, as under a tool's strike;
    // the board then falls and refills.
    void DestroyEverySymbol() {
        const Ombrion::MatchLogic::SettleGuard guard(*logic_);
        Ombrion::Field& field = logic_->GetField();
        for (int32_t y = 0; y < field.GetHeight(); ++y) {
            for (int32_t x = 0; x < field.GetWidth(); ++x) {
                if (Ombrion::Cell* cell = field.GetCellAt({x, y})) {
                    logic_->DestroySymbol(*cell);
                }
            }
        }
    }

private:
    Ombrion::testing::ShippedPanelBed bed_;
    kol::RandomGenerator random_{7};
    Ombrion::PlainBoardStyler styler_;
    RefCounterPtr<Ombrion::MatchLogic> logic_;
    RefCounterPtr<Ombrion::MatchScreen> screen_;
};

// One frame to the recording back end.
void RecordFrame(ShippedBoard& board) {
    kol::Renderer& renderer = board.GetRenderer();
    renderer.BeginFrame();
    board.Update();
    board.Draw();
    renderer.EndFrame();
    renderer.Present();
}

// The recording back end keeps every draw and every lock of its vertex
// buffers: they are let go between frames, outside the measured time.
void ForgetRecords(ShippedBoard& board) {
    auto& renderer = static_cast<kol::testing::RecordingRenderer&>(board.GetRenderer());
    renderer.draws.clear();
    for (const int format : {kol::kSpriteVertexFormat, kParticleVertexFormat}) {
        const kol::SharedPrimitiveBatcher batcher(renderer.GetReference(), format);
        static_cast<kol::testing::RecordingPrimitiveRenderer&>(batcher->GetPrimitiveRenderer()).ClearLocks();
    }
}

void BM_BoardFrameAtRest(benchmark::State& state) {
    ShippedBoard board(kol::testing::TestRenderer::Recording);
    for (auto _ : state) {
        RecordFrame(board);
        state.PauseTiming();
        ForgetRecords(board);
        state.ResumeTiming();
    }
    state.counters["drawers"] = static_cast<double>(board.CountDrawers());
}
BENCHMARK(BM_BoardFrameAtRest)->Unit(benchmark::kMicrosecond);

// A cascade started by destroying every symbol of a board on which nothing
// moves; the drawers it adds are counted against the board's drawers at its
// start (the chains and tile layers it breaks are gone from the next one).
class Cascade {
public:
    explicit Cascade(ShippedBoard& board) : board_(board), still_(board.CountDrawers()) {}

    // Runs unmeasured frames, starting a new cascade where nothing moves,
    // until at least 100 drawers animate; false when that never happens.
    bool RunUntilBusy() {
        constexpr int kFrameLimit = 600;
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            if (IsBusy()) {
                return true;
            }
            if (board_.IsStill()) {
                still_ = board_.CountDrawers();
                board_.DestroyEverySymbol();
            }
            RecordFrame(board_);
            ForgetRecords(board_);
        }
        return false;
    }
    bool IsBusy() const { return board_.CountDrawers() >= still_ + kCascadeDrawers; }
    double CountAnimating() const {
        return static_cast<double>(board_.CountDrawers()) - static_cast<double>(still_);
    }

private:
    ShippedBoard& board_;
    size_t still_;
};

// Frames in which at least 100 drawers animate. Every symbol of the board is
// destroyed: the measured frames are those of its 100 destroy animations with
// the tile hits (about 17 a cascade); the falls and fade-ins that follow keep
// fewer drawers busy at a time on a board of 10 x 10 and run unmeasured.
void BM_BoardFrameDuringCascade(benchmark::State& state) {
    ShippedBoard board(kol::testing::TestRenderer::Recording);
    Cascade cascade(board);
    double animating = 0.0;
    for (auto _ : state) {
        if (!cascade.IsBusy()) {
            state.PauseTiming();
            const bool busy = cascade.RunUntilBusy();
            state.ResumeTiming();
            if (!busy) {
                state.SkipWithError("The cascade never animates 100 drawers.");
                return;
            }
        }
        animating += cascade.CountAnimating();
        RecordFrame(board);
        state.PauseTiming();
        ForgetRecords(board);
        state.ResumeTiming();
    }
    state.counters["animating"] = benchmark::Counter(animating, benchmark::Counter::kAvgIterations);
    state.counters["drawers"] = static_cast<double>(board.CountDrawers());
}
BENCHMARK(BM_BoardFrameDuringCascade)->Unit(benchmark::kMicrosecond);

// The frame as the game's loop makes it: clear, the board's update and
// drawing, present. Drawn whole, or redrawn where it changed, as the device
// does in the game.
void BM_BoardFrameOnTheSoftwareDevice(benchmark::State& state, bool changesOnly) {
    ShippedBoard board(kol::testing::TestRenderer::SoftwareDirect3D8);
    kol::Renderer& renderer = board.GetRenderer();
    renderer.SetRedrawChangesOnly(changesOnly);
    for (auto _ : state) {
        if (!renderer.BeginFrame()) {
            state.SkipWithError("The software device refused a frame.");
            return;
        }
        renderer.Clear(kBackground);
        board.Update();
        board.Draw();
        renderer.EndFrame();
        renderer.Present();
    }
    state.counters["drawers"] = static_cast<double>(board.CountDrawers());
}
BENCHMARK_CAPTURE(BM_BoardFrameOnTheSoftwareDevice, Whole, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BoardFrameOnTheSoftwareDevice, ChangesOnly, true)->Unit(benchmark::kMillisecond);

}  // namespace
