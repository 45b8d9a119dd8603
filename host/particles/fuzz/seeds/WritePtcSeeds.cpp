// Writes a few valid ".ptc" files into the reader fuzzer's corpus folder, so
// that fuzzing starts from files that pass the checks.
//
//   host_particles_seeds <corpus root>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/particles/PtcFile.h"

namespace {

namespace fs = std::filesystem;
using namespace host::particles;

// Fixed motion and size, with ending colour {255, 128, 0, 0}. Each frame is 4 x 4 pixels and its
// image bytes are the text "not a png " plus its index, so no two frames share bytes and none is a
// PNG.
PtcParticleType Type(float rate, bool intense, int frames) {
    PtcParticleType type;
    type.rate = rate;
    type.life = 0.5f;
    type.speed = 40.0f;
    type.spread = 30.0f;
    type.gravity = 10.0f;
    type.sizeStart = 8.0f;
    type.sizeEnd = 2.0f;
    type.intense = intense;
    type.colorEnd = {255, 128, 0, 0};
    for (int i = 0; i < frames; ++i) {
        type.frames.push_back({0, 0, 4, 4, "not a png " + std::to_string(i)});
    }
    return type;
}

PtcEntry Emitter(const std::string& name, PtcEmitter emitter) {
    PtcEntry entry;
    entry.name = name;
    entry.emitter = std::move(emitter);
    return entry;
}

// One emitter sits at the root and a copy sits inside "Folder" with a later interval start and
// repeat looping, so the seed has a folder level and emitters with two types, one of them intense.
PtcFolder Packed() {
    PtcEmitter fire;
    fire.duration = 1.0f;
    fire.types = {Type(30.0f, false, 2), Type(10.0f, true, 1)};
    // late is a full copy of fire, types included, before its own changes.
    PtcEmitter late = fire;
    late.intervalStart = 0.2f;
    late.loopMode = kPtcLoopRepeat;
    PtcEntry folder;
    folder.name = "Folder";
    folder.isFolder = true;
    folder.folder.entries = {Emitter("Late", late)};
    PtcFolder root;
    root.entries = {Emitter("Fire", fire), folder};
    return root;
}

// Its frames are cells of a named 64 x 64 atlas with empty image bytes. The type is made with no
// frames and then given two 32 x 32 cells side by side at x 0 and x 32.
PtcFolder StaticAtlas() {
    PtcEmitter sparks;
    sparks.staticAtlas = "sparks.png";
    sparks.atlasWidth = 64;
    sparks.atlasHeight = 64;
    sparks.loopMode = kPtcLoopForever;
    sparks.types = {Type(20.0f, true, 0)};
    sparks.types[0].frames = {{0, 0, 32, 32, {}}, {32, 0, 32, 32, {}}};
    PtcFolder root;
    root.entries = {Emitter("Sparks", sparks)};
    return root;
}

// 100,000 particles a second seen after a minute's head start: the emitter's
// pre-simulation must stay bounded.
PtcFolder LongHeadStart() {
    // At rate 100000 and a life of 1 s, about 100000 particles would be alive at once after the 60
    // s interval start.
    PtcEmitter flood;
    flood.intervalStart = 60.0f;
    flood.loopMode = kPtcLoopForever;
    flood.types = {Type(100000.0f, false, 1)};
    flood.types[0].life = 1.0f;
    PtcFolder root;
    root.entries = {Emitter("Flood", flood)};
    return root;
}

// Creates the folder as needed and writes the bytes unchanged; a failed write is not reported.
void WriteSeed(const fs::path& folder, const std::string& name, const std::string& bytes) {
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument is required; otherwise usage goes to stderr and the exit code is 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus root>\n", argv[0]);
        return 2;
    }
    // Seeds go into a subfolder of the root named after the reader fuzzer's path.
    const fs::path folder = fs::path(argv[1]) / "host_particles_fuzz_ReadPtc";
    WriteSeed(folder, "packed.ptc", WritePtcFile(Packed()));
    WriteSeed(folder, "static.ptc", WritePtcFile(StaticAtlas()));
    // A default root folder writes a file with no entries.
    WriteSeed(folder, "empty.ptc", WritePtcFile(PtcFolder()));
    WriteSeed(folder, "head_start.ptc", WritePtcFile(LongHeadStart()));
    return 0;
}
