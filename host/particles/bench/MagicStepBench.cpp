#include <benchmark/benchmark.h>

#include <string>

#include "host/particles/MagicParticles.h"
#include "host/particles/PtcFile.h"

namespace {

using namespace host::particles;

// The emitter of a ".ptc" file that holds only the entry, with its atlas.
HM_EMITTER LoadEmitter(const PtcEntry& entry) {
    PtcFolder root;
    root.entries = {entry};
    const std::string bytes = WritePtcFile(root);
    const HM_FILE file = Magic_OpenFileInMemory(bytes.data(), bytes.size());
    HM_EMITTER emitter = Magic_LoadEmitter(file, entry.name.c_str());
    Magic_CloseFile(file);
    Magic_CreateAtlasesForEmitters(256, 256, 1, &emitter, 1, 0.1f);
    return emitter;
}

// Unloads the emitter and takes the atlas changes it leaves.
void UnloadEmitter(HM_EMITTER emitter) {
    Magic_UnloadEmitter(emitter);
    MAGIC_CHANGE_ATLAS change;
    while (Magic_GetNextAtlasChange(&change) == MAGIC_SUCCESS) {
    }
}

// One step of a 60 Hz frame advances the emitter's particles, then every
// particle is taken as a quad, as the engine's adapter takes them for drawing.
int AdvanceAndWriteQuads(HM_EMITTER emitter) {
    Magic_Update(emitter, 1000.0 / 60.0);
    MAGIC_RENDERING rendering;
    MAGIC_PARTICLE_VERTEXES quad;
    int quads = 0;
    for (int count = Magic_CreateFirstRenderedParticlesList(emitter, &rendering); count > 0;
         count = Magic_CreateNextRenderedParticlesList(&rendering)) {
        while (Magic_GetNextParticleVertexes(&quad) == MAGIC_SUCCESS) {
            benchmark::DoNotOptimize(quad);
            ++quads;
        }
    }
    return quads;
}

// One layer of about 8,000 living particles (4,000 a second living 2 seconds),
// moving and falling, within the bound of an emitter's living particles.
void BM_AdvanceAndWriteQuadsOfOneLayer(benchmark::State& state) {
    PtcParticleType type;
    type.rate = 4000.0f;
    type.life = 2.0f;
    type.speed = 50.0f;
    type.spread = 360.0f;
    type.gravity = 20.0f;
    type.sizeStart = 8.0f;
    type.sizeEnd = 2.0f;
    type.colorEnd = {255, 128, 0, 0};
    type.frames = {{0, 0, 8, 8, "frame 0"}, {0, 0, 8, 8, "frame 1"}};
    PtcEntry entry;
    entry.name = "Layer";
    entry.emitter.loopMode = kPtcLoopForever;
    entry.emitter.types = {type};
    const HM_EMITTER emitter = LoadEmitter(entry);
    Magic_Update(emitter, 2500.0);
    int quads = 0;
    for (auto _ : state) {
        quads = AdvanceAndWriteQuads(emitter);
    }
    state.counters["particles"] = quads;
    UnloadEmitter(emitter);
}
BENCHMARK(BM_AdvanceAndWriteQuadsOfOneLayer)->Unit(benchmark::kMicrosecond);

// An emitter whose file asks for about 100,000 living particles (100,000 a
// second living a second), with and without its quads taken: what the bound
// on living particles leaves of a frame's cost.
void BM_StepAFloodingEmitter(benchmark::State& state) {
    PtcParticleType type;
    type.rate = 100000.0f;
    type.life = 1.0f;
    type.speed = 50.0f;
    type.spread = 360.0f;
    type.frames = {{0, 0, 8, 8, "frame"}};
    PtcEntry entry;
    entry.name = "Flood";
    entry.emitter.loopMode = kPtcLoopForever;
    entry.emitter.types = {type};
    const HM_EMITTER emitter = LoadEmitter(entry);
    Magic_Update(emitter, 1500.0);
    const bool drawn = state.range(0) != 0;
    int quads = 0;
    for (auto _ : state) {
        if (drawn) {
            quads = AdvanceAndWriteQuads(emitter);
        } else {
            Magic_Update(emitter, 1000.0 / 60.0);
        }
    }
    state.counters["particles"] = quads;
    UnloadEmitter(emitter);
}
BENCHMARK(BM_StepAFloodingEmitter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
    const HM_EMITTER emitter = LoadEmitter(entry);
    for (auto _ : state) {
        Magic_EmitterToInterval1(emitter, 1.0f, nullptr);
    }
    UnloadEmitter(emitter);
}
BENCHMARK(BM_MoveAnEmitterToItsHeadStart)->Unit(benchmark::kMillisecond);

}  // namespace
