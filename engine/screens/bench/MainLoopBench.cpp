#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/platform/testing/SdlXServerTest.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/testing/OpenGLDrivers.h"
#include "engine/screens/GameLoopRunner.h"
#include "engine/screens/testing/BackgroundScreen.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "host/win/Desktop.h"
#include "host/win/testing/ChildProcess.h"

namespace {

using kol::GameContext;
using kol::RefCounterPtr;
using kol::testing::GameContextTestEnvironment;
using kol::testing::TestRenderer;

constexpr kol::Color kBackground{40, 80, 160, 255};
constexpr const char* kWindowed =
    "<GameContext><Window><Fullscreen>false</Fullscreen></Window></GameContext>";

// One frame a benchmark iteration: the loop asks before each frame.
class IterationCondition : public kol::ModalLoopExitCondition {
public:
    explicit IterationCondition(benchmark::State& state) : state_(state) {}
    bool ShouldExit() override { return !state_.KeepRunning(); }

private:
    benchmark::State& state_;
};

// A window that stays 16 x 16 pixels whatever mode it is asked for: the
// device then has next to no pixels to clear and present.
class TinyWindow : public kol::testing::TestWindow {
public:
    TinyWindow() : BasicTestWindow({16, 16, 32}) {}
    void SetVideoMode(const kol::VideoMode& /*mode*/, bool /*fullScreen*/) override {}
};

class TinyWindowDevices : public kol::GameContextDevices {
public:
    RefCounterPtr<kol::Window> CreateWindow(kol::Monitor& /*monitor*/, const kol::VideoMode& /*mode*/,
                                            bool /*fullScreen*/, bool /*cooperative*/,
                                            host::win::WindowGraphics /*graphics*/) override {
        return window_;
    }
    RefCounterPtr<kol::Renderer> CreateRenderer(const RefCounterPtr<kol::Window>& window,
                                                const std::set<int>& /*options*/) override {
        return kol::impl::CreateDXRenderer(window, false);
    }

private:
    RefCounterPtr<TinyWindow> window_ = kol::MakeRef<TinyWindow>();
};

// A root screen that draws nothing and counts its frames.
class EmptyScreen : public kol::Screen {
public:
    using Screen::Screen;
    void Update() override {
        ++updates;
        Screen::Update();
    }
    void Render() override {
        ++renders;
        Screen::Render();
    }

    int updates = 0;
    int renders = 0;
};

// Runs frames of the main loop over the root screen while the benchmark runs.
void RunFrames(benchmark::State& state, const RefCounterPtr<kol::Screen>& root) {
    const RefCounterPtr<kol::GameLoopRunner> runner = kol::MakeRef<kol::GameLoopRunner>(root);
    IterationCondition condition(state);
    runner->RunUntil(condition);
}

// Runs frames over an empty root and shows what each frame did.
void RunEmptyFrames(benchmark::State& state, const RefCounterPtr<GameContext>& context) {
    const RefCounterPtr<EmptyScreen> root = kol::MakeRef<EmptyScreen>(context);
    const int firstFrame = context->GetRenderer()->GetFrameNumber();
    RunFrames(state, root);
    const double frames = static_cast<double>(state.iterations());
    state.counters["updates per frame"] = (root->updates - 1) / frames;
    state.counters["draws per frame"] = (root->renders - 1) / frames;
    state.counters["presents per frame"] =
        (context->GetRenderer()->GetFrameNumber() - firstFrame - 1) / frames;
}

// A windowed 800 x 600 game on the software device.
class WindowedSoftwareGame {
public:
    WindowedSoftwareGame() {
        environment_.GetData().WriteFrameworkSettings(kWindowed);
        context_ = environment_.CreateContext(TestRenderer::SoftwareDirect3D8);
    }

    const RefCounterPtr<GameContext>& GetContext() const { return context_; }

private:
    GameContextTestEnvironment environment_;
    RefCounterPtr<GameContext> context_;
};

// The loop's own work in a frame over the software device: the root's
// update, the draw and present calls and their bookkeeping, the profiler
// record; the device clears and presents 16 x 16 pixels.
void BM_LoopFrameEmptyRootSoftwareDevice(benchmark::State& state) {
    GameContextTestEnvironment environment;
    TinyWindowDevices devices;
    const RefCounterPtr<GameContext> context = kol::MakeRef<GameContext>(devices);
    RunEmptyFrames(state, context);
}
BENCHMARK(BM_LoopFrameEmptyRootSoftwareDevice)->Unit(benchmark::kMicrosecond);

// The same over a context in a windowed 800 x 600 game, with the device's
// pixel work: a frame's clear and present.
void BM_LoopFrameEmptyRootSoftwareDevice800x600(benchmark::State& state) {
    const WindowedSoftwareGame game;
    RunEmptyFrames(state, game.GetContext());
}
BENCHMARK(BM_LoopFrameEmptyRootSoftwareDevice800x600)->Unit(benchmark::kMicrosecond);

// A quad over the whole 800 x 600 window on the software device.
void BM_LoopFrameBackgroundSoftwareDevice800x600(benchmark::State& state) {
    const WindowedSoftwareGame game;
    RunFrames(state, kol::MakeRef<kol::testing::BackgroundScreen>(game.GetContext(), kBackground));
}
BENCHMARK(BM_LoopFrameBackgroundSoftwareDevice800x600)->Unit(benchmark::kMicrosecond);

// A quad over the whole 800 x 600 window through the engine's window and
// OpenGL on a private Xvfb (Mesa's llvmpipe draws on threads of its own:
// the wall time counts).
void BM_LoopFrameBackgroundOpenGL800x600(benchmark::State& state) {
    host::win::testing::PrivateXServer server;
    if (!server.Start()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    {
        GameContextTestEnvironment environment(false);
        host::win::StartDriver(host::win::MakeSdlDriver());
        environment.GetData().WriteFrameworkSettings(
            "<GameContext><Window><Fullscreen>false</Fullscreen></Window>"
            "<Renderer><UseGL>true</UseGL><AllowSoftwareGL>true</AllowSoftwareGL></Renderer></GameContext>");
        const RefCounterPtr<GameContext> context = kol::MakeRef<GameContext>();
        kol::testing::KeepOpenGLDriversLoaded();
        if (context->GetRenderer()->GetName() != "OpenGL") {
            state.SkipWithError("no OpenGL renderer");
        } else {
            RunFrames(state, kol::MakeRef<kol::testing::BackgroundScreen>(context, kBackground));
        }
    }
    kol::ResetFrameworkSingletons();
    host::win::StopDriver();
}
BENCHMARK(BM_LoopFrameBackgroundOpenGL800x600)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
