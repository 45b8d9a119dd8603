// Frames of a 10 x 10 board on the shipped match screen: at rest and during a
// cascade over the recording back end (the board's own work and the draws it
// hands the renderer), and whole frames through the Direct3D 8 back end over
// the software device at 1024 x 768. The software device draws on the calling
// thread; pin the program to one core to read its figures as one core's:
//
//   taskset -c 3 build/bench/game/board/ombrion_board_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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
#include "engine/ui/TParticleEmitter.h"
#include "engine/ui/TimelineObject.h"
#include "game/board/cells/CellDrawerBall.h"
#include "game/board/cells/CellDrawerEffect.h"
#include "game/board/cells/CellDrawerParticleEffect.h"
#include "game/board/cells/CellDrawerRandomGlow.h"
#include "game/board/field/FieldDrawer.h"
#include "game/board/screen/MatchScreen.h"
#include "game/board/screen/PlainBoardStyler.h"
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
    // The filled board may be changed before the screen is built.
    explicit ShippedBoard(kol::testing::TestRenderer renderer,
                          const std::function<void(Ombrion::Field&)>& changeBoard = {})
        : bed_(KOL_SHIPPED_DATA_ROOT, renderer) {
        kol::SeedRandom(1);
        logic_ = kol::MakeRef<Ombrion::MatchLogic>(MakeLevelField(), true, true, random_);
        if (changeBoard) {
            changeBoard(logic_->GetField());
        }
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
    Ombrion::MatchScreen& GetScreen() const { return *screen_; }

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

// The quads the frame recorded so far drew.
size_t CountRecordedQuads(ShippedBoard& board) {
    const auto& renderer = static_cast<kol::testing::RecordingRenderer&>(board.GetRenderer());
    size_t vertices = 0;
    for (const kol::testing::RecordedDraw& draw : renderer.draws) {
        vertices += static_cast<size_t>(draw.count);
    }
    return vertices / 4;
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

// The board's effects under load: 60 effect emitters live (those of the
// jokers lying on the board and those the effect drawer plays on symbols, as
// the board's animations start them) while a glow wave crosses the board.
constexpr size_t kLiveEmitters = 60;

// The shipped effects that the board's timeline animations start, one pool
// of emitters each in the effect drawer.
constexpr const char* kEffectNames[] = {
    "SymbolBurst",     "SymbolBurstBig",    "M4JokerBlast",    "M5Sparks",
    "M5Appear",        "BonusSwallow",      "StoneAppear",     "FieldTileAppear",
    "FieldSymbolLand", "FieldSymbolSolved", "FieldSymbolLost", "FieldTileDisappear",
};

// Twelve jokers of both kinds, three rows of four, none beside another.
void PlaceJokers(Ombrion::Field& field) {
    for (const int32_t y : {3, 6, 9}) {
        for (const int32_t x : {2, 4, 7, 9}) {
            field.GetCellAt({x, y})->symbol =
                (x + y) % 2 == 0 ? Ombrion::Symbol::JokerM4 : Ombrion::Symbol::JokerM5;
        }
    }
}

// Keeps 60 effect emitters of a board live, starting shipped effects on its
// balls as the board's animations do, and waits for its glow waves.
class EffectLoad {
public:
    explicit EffectLoad(ShippedBoard& board)
        : board_(board), effects_(Ombrion::GetFieldEffectDrawer(board.GetScreen().GetFieldDrawContextPtr())) {
        CollectBalls();
    }

    // Before a measured frame: starts effects where emitters have ended, and
    // runs unmeasured frames until 60 emitters are live and a glow wave lights
    // the board; false when that never happens.
    bool Prepare() {
        // Glow waves come tens of seconds apart.
        constexpr int kFrameLimit = 60 * 60;
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            StartEffects();
            if (IsLoaded()) {
                return true;
            }
            RecordFrame(board_);
            ForgetRecords(board_);
            OnFrameDone();
        }
        return false;
    }
    void OnFrameDone() {
        for (int& frames : framesSinceStart_) {
            ++frames;
        }
    }
    bool IsLoaded() const { return CountLiveEmitters() >= kLiveEmitters && CountGlows() > 0; }

    size_t CountLiveEmitters() const { return CountEffectEmitters() + CountSymbolEmitters(); }
    size_t CountGlows() const {
        const Ombrion::FieldDrawer& field = board_.GetScreen().GetFieldDrawer();
        size_t count = 0;
        for (const RefCounterPtr<Ombrion::CellDrawer>& drawer :
             field.GetLayer(Ombrion::CellDrawerRandomGlow::kFieldLayer)) {
            if (const auto* glow = dynamic_cast<const Ombrion::CellDrawerRandomGlow*>(drawer.Get())) {
                count += glow->GetGlows().size();
            }
        }
        return count;
    }

private:
    // Starts of one name that come too soon after the last join its emitter.
    static constexpr int kFramesBetweenStarts =
        static_cast<int>(Ombrion::CellDrawerEffect::kShareTime / kFrame) + 1;

    void CollectBalls() {
        for (const RefCounterPtr<Ombrion::CellDrawer>& drawer :
             board_.GetScreen().GetFieldDrawer().GetLayer(Ombrion::CellDrawerBall::kFieldLayer)) {
            if (auto* ball = dynamic_cast<Ombrion::CellDrawerBall*>(drawer.Get())) {
                balls_.emplace_back(ball);
            }
        }
    }

    // One effect of each name whose last start no new start would join, on
    // the next ball, while fewer than 60 emitters are live.
    void StartEffects() {
        for (size_t index = 0; index < std::size(kEffectNames); ++index) {
            if (CountLiveEmitters() >= kLiveEmitters || balls_.empty()) {
                return;
            }
            if (framesSinceStart_[index] < kFramesBetweenStarts) {
                continue;
            }
            const RefCounterPtr<Ombrion::CellDrawerBall>& ball = balls_[nextBall_++ % balls_.size()];
            effects_->Play(kEffectNames[index], kol::MakeRef<kol::TimelineSpriteCapableGraphic>(
                                                    ball->GetSymbolImage(), &board_.GetScreen()));
            framesSinceStart_[index] = 0;
        }
    }

    size_t CountEffectEmitters() const {
        size_t count = 0;
        for (const char* name : kEffectNames) {
            const Ombrion::CellDrawerEffect::Pool* pool = effects_->FindPool(name);
            if (pool == nullptr) {
                continue;
            }
            count += static_cast<size_t>(std::count_if(pool->begin(), pool->end(), [](const auto& emitter) {
                return emitter->IsEnabled() && emitter->GetEmitter().IsPlaying();
            }));
        }
        return count;
    }
    size_t CountSymbolEmitters() const {
        size_t count = 0;
        for (const RefCounterPtr<Ombrion::CellDrawer>& drawer :
             board_.GetScreen().GetFieldDrawer().GetLayer(Ombrion::CellDrawerEffect::kFieldLayer)) {
            const auto* effect = dynamic_cast<const Ombrion::CellDrawerParticleEffect*>(drawer.Get());
            if (effect != nullptr && effect->GetEmitter() != nullptr) {
                ++count;
            }
        }
        return count;
    }

    ShippedBoard& board_;
    RefCounterPtr<Ombrion::CellDrawerEffect> effects_;
    std::vector<RefCounterPtr<Ombrion::CellDrawerBall>> balls_;
    size_t nextBall_ = 0;
    std::array<int, std::size(kEffectNames)> framesSinceStart_{};
};

// Frames with at least 60 live effect emitters while a glow wave lights the
// board; the frames between two waves run unmeasured.
void BM_BoardFrameWithEffectsAndGlow(benchmark::State& state) {
    ShippedBoard board(kol::testing::TestRenderer::Recording, PlaceJokers);
    EffectLoad load(board);
    double emitters = 0.0;
    double glows = 0.0;
    double quads = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool loaded = load.Prepare();
        emitters += static_cast<double>(load.CountLiveEmitters());
        glows += static_cast<double>(load.CountGlows());
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("The board never holds 60 live effect emitters and a glow wave.");
            return;
        }
        RecordFrame(board);
        state.PauseTiming();
        quads += static_cast<double>(CountRecordedQuads(board));
        ForgetRecords(board);
        load.OnFrameDone();
        state.ResumeTiming();
    }
    state.counters["quads"] = benchmark::Counter(quads, benchmark::Counter::kAvgIterations);
    state.counters["emitters"] = benchmark::Counter(emitters, benchmark::Counter::kAvgIterations);
    state.counters["glows"] = benchmark::Counter(glows, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BoardFrameWithEffectsAndGlow)->Unit(benchmark::kMicrosecond);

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
