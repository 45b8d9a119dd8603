/*
 * Caches particle effects files per renderer by locator and loads them through the particle
 * factory on a miss. After each lookup it drops every file that only the cache still holds. A
 * clearing of the resource loader's caches empties it.
 */
#include "engine/media/ParticleEffectCache.h"

#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/ParticleFactory.h"

namespace kol::impl {

ParticleEffectCache::ParticleEffectCache(const RefCounterPtr<Renderer>& renderer)
    : renderer_(renderer), loaderSubscription_(*ResourceLoader::GetInstance(), this) {}

ParticleEffectCache::~ParticleEffectCache() {
    files_.clear();
}

void ParticleEffectCache::GetEffectsFile(const ResourceLocator& locator,
                                         RefCounterPtr<ParticleEffectsFile>& out) {
    // A miss inserts a null entry; if the load throws, the entry stays null until the next drop
    // removes it.
    RefCounterPtr<ParticleEffectsFile>& entry = files_[locator];
    if (entry == nullptr) {
        ParticleFactory::GetInstance()->LoadEffectsFile(renderer_, locator, entry);
    }
    out = entry;
    // out already holds its reference here, so the requested file has a count of at least 2 and
    // stays.
    DropUnusedFiles();
}

void ParticleEffectCache::DropUnusedFiles() {
    std::erase_if(files_, [](const auto& entry) {
        // A count of 1 means only the cache holds the file.
        return entry.second == nullptr || entry.second->GetRefCount() == 1;
    });
}

void ParticleEffectCache::OnCacheCleared(ResourceLoader& /*loader*/) {
    files_.clear();
}

SharedParticleEffectCache::SharedParticleEffectCache(const RefCounterPtr<Renderer>& renderer)
    : SharedNamedObject(renderer->GetNamedObjects(), ParticleEffectCache::kNamedObject,
                        [&renderer] { return MakeRef<ParticleEffectCache>(renderer); }) {}

}  // namespace kol::impl
