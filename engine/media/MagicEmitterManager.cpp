/*
 * Keeps the library's emitters, atlases and interval caches for the engine. Instances join and
 * leave through Add and Remove. UpdateAtlases asks the library once for atlases for instances
 * lacking them, then replays its queued atlas changes. A create appends an atlas, and a delete
 * erases one by index and makes every instance look its atlas up again. A load or clean goes to
 * the indexed atlas. The atlas list must follow the library's index order, so a failed creation is
 * stored as null rather than skipped. Interval caches are found by emitter id and made on first
 * request.
 */
#include "engine/media/MagicEmitterManager.h"

#include <algorithm>

#include "engine/core/base/Random.h"
#include "engine/media/MagicEmitterInstance.h"

namespace kol::impl {
namespace {

using namespace host::particles;

// Numbers the interval files of the whole process.
int intervalFileCounter = 0;

// "<folder>/mp<counter>_<random>", a name no file has yet; empty without a folder.
std::string MakeIntervalFileName(MP_Platform& platform) {
    const std::string folder = platform.GetTemporaryFolder();
    if (folder.empty()) {
        return {};
    }
    // The folder is private, so a taken name can only be one of ours: take the next.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Example: with the counter at 7 the name ends in "mp7_" followed by a random number. The
        // counter advances even when that name is taken.
        const std::string name =
            folder + "/mp" + std::to_string(intervalFileCounter++) + "_" + std::to_string(Random());
        if (!platform.FileExists(name)) {
            return name;
        }
    }
    // After 100 taken names the cache goes without a file.
    return {};
}

}  // namespace

MagicIntervalCache::MagicIntervalCache(MP_Platform& platform, unsigned emitterId)
    : platform_(platform), emitterId_(emitterId), fileName_(MakeIntervalFileName(platform)) {}

MagicIntervalCache::~MagicIntervalCache() {
    if (!fileName_.empty()) {
        platform_.DeleteFile(fileName_);
    }
}

MagicEmitterManager::MagicEmitterManager(MP_Factory& factory, int atlasSize)
    : factory_(factory), platform_(factory.CreatePlatform()), atlasSize_(atlasSize) {
    Magic_SetCleverModeForAtlas(true);
    Magic_SetStartingScaleForAtlas(1.0f);
}

MagicEmitterManager::~MagicEmitterManager() {
    // Every handle still registered is unloaded before the atlases go.
    for (MagicEmitterInstance* instance : instances_) {
        Magic_UnloadEmitter(instance->GetHandle());
    }
    instances_.clear();
    // The library's changes for what was just unloaded concern atlases that go now anyway.
    MAGIC_CHANGE_ATLAS change;
    while (Magic_GetNextAtlasChange(&change) == MAGIC_SUCCESS) {
    }
    // Null entries are failed creations and need no destroying.
    for (auto& atlas : atlases_) {
        if (atlas) {
            factory_.DestroyAtlas(std::move(atlas));
        }
    }
    atlases_.clear();
    // Caches go before the platform object, because their destructors delete their files through
    // it.
    intervalCaches_.clear();
    platform_.reset();
}

std::unique_ptr<MagicEmitterInstance> MagicEmitterManager::LoadEmitter(HM_FILE file,
                                                                       const std::string& path) {
    const HM_EMITTER handle = Magic_LoadEmitter(file, path.c_str());
    if (handle == 0) {
        return nullptr;
    }
    auto instance = std::make_unique<MagicEmitterInstance>(*this, handle);
    const int staticAtlases = Magic_GetStaticAtlasCount(handle);
    // An emitter with static atlases needs none made for it. Only a single static atlas with a
    // file name is remembered, for lookup by name.
    if (staticAtlases > 0) {
        instance->SetHasAtlas();
        MAGIC_STATIC_ATLAS atlas;
        if (staticAtlases == 1 && Magic_GetStaticAtlas(handle, 0, &atlas) == MAGIC_SUCCESS && atlas.file) {
            instance->SetStaticAtlas(atlas.file);
        }
    } else {
        // Atlases are made in one batch at the next UpdateAtlases, for every instance lacking one
        // at that time.
        needsAtlases_ = true;
    }
    return instance;
}

void MagicEmitterManager::Add(MagicEmitterInstance& instance) {
    instances_.push_back(&instance);
}

void MagicEmitterManager::Remove(MagicEmitterInstance& instance) {
    // Remove also unloads the handle, so it is only for an instance that is going away.
    std::erase(instances_, &instance);
    Magic_UnloadEmitter(instance.GetHandle());
}

void MagicEmitterManager::UpdateAtlases(const std::string& folder) {
    if (needsAtlases_) {
        needsAtlases_ = false;
        std::vector<HM_EMITTER> handles;
        for (MagicEmitterInstance* instance : instances_) {
            if (!instance->HasAtlas()) {
                // Marking each instance first keeps later updates from asking for its atlases
                // again.
                instance->SetHasAtlas();
                handles.push_back(instance->GetHandle());
            }
        }
        if (!handles.empty()) {
            Magic_CreateAtlasesForEmitters(atlasSize_, atlasSize_, int(handles.size()), handles.data(),
                                           kAtlasStep, kScaleStep);
        }
    }
    MAGIC_CHANGE_ATLAS change;
    while (Magic_GetNextAtlasChange(&change) == MAGIC_SUCCESS) {
        ApplyAtlasChange(change, folder);
    }
}

void MagicEmitterManager::ApplyAtlasChange(const MAGIC_CHANGE_ATLAS& change, const std::string& folder) {
    switch (change.type) {
        case MAGIC_CHANGE_ATLAS_CREATE:
            atlases_.push_back(
                factory_.CreateAtlas(change.width, change.height, change.file ? change.file : "", folder));
            break;
        case MAGIC_CHANGE_ATLAS_DELETE:
            // Indexes outside the list are ignored.
            if (change.index >= 0 && size_t(change.index) < atlases_.size()) {
                // Instances may keep the atlas for drawing: they look it up again.
                for (MagicEmitterInstance* instance : instances_) {
                    // Every instance forgets its atlas, because the erase shifts the indexes of
                    // all later atlases.
                    instance->ForgetDrawingAtlas();
                }
                if (atlases_[size_t(change.index)]) {
                    factory_.DestroyAtlas(std::move(atlases_[size_t(change.index)]));
                }
                atlases_.erase(atlases_.begin() + change.index);
            }
            break;
        case MAGIC_CHANGE_ATLAS_LOAD:
            // GetAtlas yields null for a bad index or a failed atlas; the frame is then dropped.
            if (MP_Atlas* atlas = GetAtlas(change.index)) {
                atlas->LoadFrame(change);
            }
            break;
        case MAGIC_CHANGE_ATLAS_CLEAN:
            if (MP_Atlas* atlas = GetAtlas(change.index)) {
                atlas->CleanRectangle(change);
            }
            break;
        default:
            break;
    }
}

MP_Atlas* MagicEmitterManager::GetAtlas(int index) const {
    return index >= 0 && size_t(index) < atlases_.size() ? atlases_[size_t(index)].get() : nullptr;
}

MP_Atlas* MagicEmitterManager::FindAtlasByFileName(const std::string& fileName) const {
    for (const auto& atlas : atlases_) {
        if (atlas && atlas->GetFileName() == fileName) {
            return atlas.get();
        }
    }
    return nullptr;
}

MagicIntervalCache& MagicEmitterManager::TakeIntervalCache(unsigned emitterId) {
    // Linear search by id. Caches are only added, never removed, until the manager ends.
    for (const auto& cache : intervalCaches_) {
        if (cache->GetEmitterId() == emitterId) {
            return *cache;
        }
    }
    intervalCaches_.push_back(std::make_unique<MagicIntervalCache>(*platform_, emitterId));
    return *intervalCaches_.back();
}

}  // namespace kol::impl
