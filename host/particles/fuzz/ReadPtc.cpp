// Reads fuzzed ".ptc" files, then runs every emitter they hold through the
// library: atlases, a few updates and the quads of every list.
#include <string>
#include <vector>

#include "host/particles/MagicParticles.h"
#include "host/particles/PtcFile.h"

namespace {

using namespace host::particles;

// Collects the load path of every emitter in the file's current folder and below, each as prefix
// plus name. Entries with animate 0 are folders and all others are emitters, which matches what
// the library test expects from the find walk.
void CollectEmitters(HM_FILE file, const std::string& prefix, std::vector<std::string>& paths) {
    MAGIC_FIND_DATA find;
    std::vector<std::string> folders;
    for (const char* name = Magic_FindFirst(file, &find, MAGIC_FOLDER_AND_EMITTER); name != nullptr;
         name = Magic_FindNext(file, &find)) {
        (find.animate == 0 ? folders : paths).push_back(prefix + name);
    }
    // Folders are entered only after this level's listing ends, so the find walk is not
    // interleaved with folder changes. Each folder is entered by its bare name, relative to the
    // current folder, and left again with "..".
    for (const std::string& folder : folders) {
        const std::string name = folder.substr(prefix.size());
        if (Magic_SetCurrentFolder(file, name.c_str()) == MAGIC_SUCCESS) {
            // Joining with "/" gives paths such as "F/B", which Magic_LoadEmitter accepts from the
            // root.
            CollectEmitters(file, folder + "/", paths);
            Magic_SetCurrentFolder(file, "..");
        }
    }
}

// Moves the emitter to its start state computed from its own seed, with no state file, then steps
// it three times by 50 and drains every rendered list and each quad.
void Run(HM_EMITTER emitter) {
    Magic_EmitterToInterval1(emitter, 1.0f, nullptr);
    MAGIC_PARTICLE_VERTEXES quad;
    MAGIC_RENDERING rendering;
    for (int step = 0; step < 3; ++step) {
        Magic_Update(emitter, 50.0);
        for (int count = Magic_CreateFirstRenderedParticlesList(emitter, &rendering); count > 0;
             count = Magic_CreateNextRenderedParticlesList(&rendering)) {
            while (Magic_GetNextParticleVertexes(&quad) == MAGIC_SUCCESS) {
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PtcFolder root;
    // The parser gets the bytes apart from the library, and its result is dropped.
    ReadPtcFile(data, size, root);

    const HM_FILE file = Magic_OpenFileInMemory(reinterpret_cast<const char*>(data), size);
    if (file == 0) {
        return 0;
    }
    std::vector<std::string> paths;
    CollectEmitters(file, "", paths);
    std::vector<HM_EMITTER> emitters;
    for (const std::string& path : paths) {
        // A handle of 0 means the load failed, and it is not kept.
        if (const HM_EMITTER emitter = Magic_LoadEmitter(file, path.c_str())) {
            emitters.push_back(emitter);
        }
    }
    // The file is closed before atlases and updates, so what follows runs on emitters that outlive
    // their file.
    Magic_CloseFile(file);
    Magic_CreateAtlasesForEmitters(256, 256, int(emitters.size()), emitters.data(), 1, 0.1f);
    for (HM_EMITTER emitter : emitters) {
        Run(emitter);
        Magic_UnloadEmitter(emitter);
    }
    MAGIC_CHANGE_ATLAS change;
    // The atlas change queue is named by no handle; draining it keeps it from growing across
    // inputs.
    while (Magic_GetNextAtlasChange(&change) == MAGIC_SUCCESS) {
    }
    return 0;
}
