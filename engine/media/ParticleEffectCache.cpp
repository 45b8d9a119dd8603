#include "engine/media/ParticleEffectCache.h"

#include "engine/core/resources/ResourceLoader.h"
#include "engine/media/ParticleFactory.h"

namespace kol::impl {

RefCounterPtr<ParticleEffectCache> ParticleEffectCache::GetForRenderer(
    const RefCounterPtr<Renderer>& renderer) {
    if (auto* cache = dynamic_cast<ParticleEffectCache*>(renderer->FindNamedObject(kNamedObject))) {
        return RefCounterPtr<ParticleEffectCache>(cache);
    }
    RefCounterPtr<ParticleEffectCache> cache = MakeRef<ParticleEffectCache>(renderer);
    renderer->SetNamedObject(kNamedObject, cache.Get());
    return cache;
}

ParticleEffectCache::ParticleEffectCache(const RefCounterPtr<Renderer>& renderer)
    : renderer_(renderer), loaderSubscription_(*ResourceLoader::GetInstance(), this) {}

ParticleEffectCache::~ParticleEffectCache() {
    files_.clear();
    if (renderer_->FindNamedObject(kNamedObject) == this) {
        renderer_->SetNamedObject(kNamedObject, nullptr);
    }
}

void ParticleEffectCache::GetEffectsFile(const ResourceLocator& locator,
                                         RefCounterPtr<ParticleEffectsFile>& out) {
    RefCounterPtr<ParticleEffectsFile>& entry = files_[locator];
    if (entry == nullptr) {
        ParticleFactory::GetInstance()->LoadEffectsFile(renderer_, locator, entry);
    }
    out = entry;
    DropUnusedFiles();
}

void ParticleEffectCache::DropUnusedFiles() {
    std::erase_if(files_, [](const auto& entry) {
        return entry.second == nullptr || entry.second->GetRefCount() == 1;
    });
}

void ParticleEffectCache::OnCacheCleared(ResourceLoader& /*loader*/) {
    files_.clear();
}

}  // namespace kol::impl
