#include <benchmark/benchmark.h>

#include <string>

#include "host/particles/MagicParticles.h"
#include "host/particles/PtcFile.h"

namespace {

using namespace host::particles;

// An emitter of 100,000 particles a second, each living a second, seen after
// a head start of a minute: what making it costs a screen that shows it.
void BM_MoveAnEmitterToItsHeadStart(benchmark::State& state) {
    PtcParticleType type;
    type.rate = 100000.0f;
    type.life = 1.0f;
    type.speed = 50.0f;
    type.spread = 360.0f;
    type.frames = {{0, 0, 8, 8, "frame"}};
    PtcEntry entry;
    entry.name = "Flood";
    entry.emitter.intervalStart = 60.0f;
    entry.emitter.loopMode = kPtcLoopForever;
    entry.emitter.types = {type};
    PtcFolder root;
    root.entries = {entry};
    const std::string bytes = WritePtcFile(root);

    const HM_FILE file = Magic_OpenFileInMemory(bytes.data(), bytes.size());
    HM_EMITTER emitter = Magic_LoadEmitter(file, "Flood");
    Magic_CloseFile(file);
    Magic_CreateAtlasesForEmitters(256, 256, 1, &emitter, 1, 0.1f);
    for (auto _ : state) {
        Magic_EmitterToInterval1(emitter, 1.0f, nullptr);
    }
    Magic_UnloadEmitter(emitter);
    MAGIC_CHANGE_ATLAS change;
    while (Magic_GetNextAtlasChange(&change) == MAGIC_SUCCESS) {
    }
}
BENCHMARK(BM_MoveAnEmitterToItsHeadStart)->Unit(benchmark::kMillisecond);

}  // namespace
