#pragma once

#include <map>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/core/resources/ResourceLoaderEventSink.h"
#include "engine/core/resources/ResourceLocator.h"
#include "engine/media/ParticleEffectsFile.h"
#include "engine/render/NamedObjectRegistry.h"
#include "engine/render/Renderer.h"

namespace kol::impl {

// The loaded particle effects files of one renderer by locator, so that many
// emitters share one file. A file stays only while something besides the
// cache holds it; a clearing of the resource loader's caches empties it.
class ParticleEffectCache : public RefCounter, public ResourceLoaderEventSink {
public:
    // The name of the renderer's entry, used for the files of every back end.
    static constexpr const char* kNamedObject = "PyroParticleEffectCache";

    explicit ParticleEffectCache(const RefCounterPtr<Renderer>& renderer);
    ~ParticleEffectCache() override;
    ParticleEffectCache(const ParticleEffectCache&) = delete;
    ParticleEffectCache& operator=(const ParticleEffectCache&) = delete;

    // The cached file, loaded on a miss (a failed load passes its exception
    // on). Then every file that nobody else holds leaves the cache.
    void GetEffectsFile(const ResourceLocator& locator, RefCounterPtr<ParticleEffectsFile>& out);

    void OnCacheCleared(ResourceLoader& loader) override;

    int GetCachedFileCount() const { return static_cast<int>(files_.size()); }

private:
    void DropUnusedFiles();

    RefCounterPtr<Renderer> renderer_;
    std::map<ResourceLocator, RefCounterPtr<ParticleEffectsFile>> files_;
    EventSubscription loaderSubscription_;
};

// A handle on the renderer's one cache, made on first use and named
// ParticleEffectCache::kNamedObject in the renderer's named objects.
class SharedParticleEffectCache : public SharedNamedObject<ParticleEffectCache> {
public:
    explicit SharedParticleEffectCache(const RefCounterPtr<Renderer>& renderer);
};

}  // namespace kol::impl
