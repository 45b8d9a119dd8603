// The sound-event engine's costs per frame: playing a cached event, and the
// tick over many live sounds. Sounds go to OpenAL Soft's null output.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/base/EventJunction.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/io/testing/DataFolder.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/platform/testing/TestWindow.h"
#include "host/sound/testing/SoundFiles.h"

namespace {

using namespace kol;

// Chosen before the first sound: OpenAL Soft reads its drivers once.
const bool kNullOutput = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

// Writes a half-second tone and an effect table with a one-shot "click" and a looping "loop" into
// a data folder, points the resource loader at it and builds the engine over a test window.
class SoundData {
public:
    SoundData() {
        const std::vector<uint8_t> tone = host::sound::testing::MakeWav({.seconds = 0.5});
        folder_.WriteGameData("sfx/common/tone.wav", std::string(tone.begin(), tone.end()));
        folder_.WriteGameData("xml/sfx.xml",
                              "<sfx><click><File>tone.wav</File></click>"
                              "<loop><File>tone.wav</File><Loop>1</Loop></loop></sfx>");
        ResourceLoader::GetInstance()->SetDataDirectory(folder_.Root());
        engine_ = MakeRef<CadiSoundEngine>(MakeRef<testing::TestWindow>());
    }
    ~SoundData() {
        // The engine is released before the framework singletons are reset.
        engine_.Reset();
        ResetFrameworkSingletons();
    }

    CadiSoundEngine& Engine() { return *engine_; }

private:
    testing::DataFolder folder_;
    RefCounterPtr<CadiSoundEngine> engine_;
};

void Tick() {
    // One frame: OnUpdate fired through the event junction with a 16 ms step.
    impl::EventJunction::GetInstance()->Fire(&impl::EventJunctionEventSink::OnUpdate, nullptr, 0.016f);
}

void BM_PlayCachedEvent(benchmark::State& state) {
    SoundData data;
    // The first play loads the event outside the timed loop, so the rounds measure only the cached
    // case.
    data.Engine().Play("click");
    for (auto _ : state) {
        benchmark::DoNotOptimize(data.Engine().Play("click"));
        // Stopping and ticking untimed keeps the sounds of each round from piling up into the
        // next.
        state.PauseTiming();
        data.Engine().StopAll();
        Tick();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayCachedEvent);

void BM_TickOverLiveSounds(benchmark::State& state) {
    SoundData data;
    // Starts range(0) looping sounds (64 with the Arg below) before the timed ticks.
    for (int64_t i = 0; i < state.range(0); ++i) {
        data.Engine().Play("loop");
    }
    for (auto _ : state) {
        Tick();
    }
    // Reports how many sounds were still live after the ticks.
    state.counters["live"] = double(data.Engine().GetLiveSoundCount());
}
BENCHMARK(BM_TickOverLiveSounds)->Arg(64);

}  // namespace
