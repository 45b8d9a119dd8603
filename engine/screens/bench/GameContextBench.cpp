#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/Hook.h"
#include "engine/platform/GameTitleProvider.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/testing/GameContextTestEnvironment.h"
#include "host/win/Desktop.h"

namespace {

using kol::GameContext;
using kol::RefCounterPtr;
using kol::testing::GameContextTestEnvironment;

void CountWindow(benchmark::State& state, const GameContext& context) {
    const kol::VideoMode mode = context.GetWindow()->GetVideoMode();
    state.counters["width"] = mode.width;
    state.counters["height"] = mode.height;
}

// A windowed 1024x768 game on the scripted desktop, drawn by the software
// Direct3D 8 device.
void BM_CreateAndDestroySoftwareDeviceContext(benchmark::State& state) {
    GameContextTestEnvironment environment;
    environment.GetData().WriteFrameworkSettings(
        "<GameContext><Window><Fullscreen>false</Fullscreen><Resolutions><FixedModes>1024x768</FixedModes>"
        "</Resolutions></Window></GameContext>");
    CountWindow(state, *environment.CreateContext(kol::testing::TestRenderer::SoftwareDirect3D8));
    for (auto _ : state) {
        RefCounterPtr<GameContext> context =
            environment.CreateContext(kol::testing::TestRenderer::SoftwareDirect3D8);
        benchmark::DoNotOptimize(context.Get());
        context.Reset();
    }
}
BENCHMARK(BM_CreateAndDestroySoftwareDeviceContext)->Unit(benchmark::kMillisecond);

class BenchTitle : public kol::GameTitleProvider {
public:
    std::string GetGameTitle() const override { return "Ombrion Bench"; }

private:
    kol::ScopedHook<const kol::GameTitleProvider> installation_{kol::GetGameTitleProviderHook(), *this};
};

// The engine run's context on the X server of DISPLAY through SDL and OpenGL:
// a full-screen window in the desktop's mode, so an Xvfb started with
// "-screen 0 1024x768x24" gives the 1024x768 window. Without a window manager
// most of the time is SDL waiting in SDL_ShowWindow for a confirmation of the
// full-screen state that never comes.
void BM_CreateAndDestroyOpenGLContext(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X server: set DISPLAY, for example to an Xvfb of 1024x768x24");
        return;
    }
    GameContextTestEnvironment environment(false);
    environment.GetData().WriteFrameworkSettings(
        "<GameContext><Window><Fullscreen>true</Fullscreen><Resolutions><RangeX>640x1920</RangeX>"
        "<RangeY>480x1200</RangeY></Resolutions></Window><Renderer><UseGL>true</UseGL><AllowSoftwareGL>true</"
        "AllowSoftwareGL></Renderer>"
        "</GameContext>");
    const BenchTitle title;
    host::win::StartDriver(host::win::MakeSdlDriver());
    try {
        RefCounterPtr<GameContext> first = kol::MakeRef<GameContext>();
        CountWindow(state, *first);
        if (first->GetRenderer()->GetName() != "OpenGL") {
            state.SkipWithError("the OpenGL renderer could not be built");
        }
        first.Reset();
        for (auto _ : state) {
            RefCounterPtr<GameContext> context = kol::MakeRef<GameContext>();
            benchmark::DoNotOptimize(context.Get());
            context.Reset();
        }
    } catch (const kol::Exception& error) {
        state.SkipWithError(error.GetMessage().c_str());
    }
    kol::ResetFrameworkSingletons();
    host::win::StopDriver();
}
BENCHMARK(BM_CreateAndDestroyOpenGLContext)->Unit(benchmark::kMillisecond);

}  // namespace
