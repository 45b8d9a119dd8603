#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/media/MP_Atlas.h"
#include "engine/media/MP_Factory.h"
#include "engine/media/MP_Platform.h"
#include "host/particles/MagicParticles.h"

namespace kol::impl {

class MagicEmitterInstance;
class MagicEmitterManager;

// The state of one effect at the start of its first interval, kept in a file
// of the platform's private temporary folder, which is deleted with the cache.
class MagicIntervalCache {
public:
    MagicIntervalCache(MP_Platform& platform, unsigned emitterId);
    ~MagicIntervalCache();
    MagicIntervalCache(const MagicIntervalCache&) = delete;
    MagicIntervalCache& operator=(const MagicIntervalCache&) = delete;

    unsigned GetEmitterId() const { return emitterId_; }
    // Empty when no temporary folder could be had: the state is then computed each time.
    const std::string& GetFileName() const { return fileName_; }

private:
    MP_Platform& platform_;
    unsigned emitterId_;
    std::string fileName_;
};

// Everything the engine keeps for the second particle library: the platform
// object, the loaded instances, the atlases in the library's index order and the
// interval caches. Interval caches are shared by every instance of one emitter
// id and live until the manager ends.
class MagicEmitterManager {
public:
    static constexpr int kAtlasStep = 1;
    static constexpr float kScaleStep = 0.1f;

    // Atlases are atlasSize x atlasSize.
    MagicEmitterManager(MP_Factory& factory, int atlasSize);
    // Unloads what is left, destroys the atlases, deletes the caches with their
    // files and then the platform object.
    ~MagicEmitterManager();
    MagicEmitterManager(const MagicEmitterManager&) = delete;
    MagicEmitterManager& operator=(const MagicEmitterManager&) = delete;

    MP_Platform& GetPlatform() { return *platform_; }
    int GetAtlasSize() const { return atlasSize_; }

    // Loads an emitter of the open file: marked for its static atlas, or for the
    // atlases made at the next atlas update. Null when the library refuses it.
    std::unique_ptr<MagicEmitterInstance> LoadEmitter(host::particles::HM_FILE file, const std::string& path);
    void Add(MagicEmitterInstance& instance);
    void Remove(MagicEmitterInstance& instance);

    // Makes atlases for emitters that need them and carries out the library's
    // atlas changes; atlas images are looked up in the folder ("" when none).
    void UpdateAtlases(const std::string& folder);
    // Null for an index the list does not have or an atlas that could not be made.
    MP_Atlas* GetAtlas(int index) const;
    MP_Atlas* FindAtlasByFileName(const std::string& fileName) const;
    size_t GetAtlasCount() const { return atlases_.size(); }
    size_t GetInstanceCount() const { return instances_.size(); }

    MagicIntervalCache& TakeIntervalCache(unsigned emitterId);

private:
    void ApplyAtlasChange(const host::particles::MAGIC_CHANGE_ATLAS& change, const std::string& folder);

    MP_Factory& factory_;
    std::unique_ptr<MP_Platform> platform_;
    std::vector<MagicEmitterInstance*> instances_;
    std::vector<std::unique_ptr<MP_Atlas>> atlases_;
    std::vector<std::unique_ptr<MagicIntervalCache>> intervalCaches_;
    bool needsAtlases_ = false;
    int atlasSize_;
};

}  // namespace kol::impl
