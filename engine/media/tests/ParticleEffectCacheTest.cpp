#include "engine/media/ParticleEffectCache.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/media/ParticleEmitter.h"
#include "engine/media/ParticleFactory.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "host/particles/testing/PyroBytes.h"

namespace kol {
namespace {

using host::particles::testing::PyroBytes;
using testing::ThrownMessage;

std::string OneEmitterFile() {
    PyroBytes file;
    file.Header().EmptyScene().Count(0).Count(1).Emitter("E").Trailer();
    return file.bytes;
}

class ParticleEffectCacheTest : public ::testing::Test {
protected:
    ParticleEffectCacheTest() {
        data.WriteGameData("fx/a.pyro", OneEmitterFile());
        data.WriteGameData("fx/b.PYRO", OneEmitterFile());
        data.WriteGameData("fx/c.pyro.bak", OneEmitterFile());
    }

    RefCounterPtr<ParticleEffectsFile> Fetch(const std::string& path) {
        RefCounterPtr<ParticleEffectsFile> file;
        cache->GetEffectsFile(ResourceLocator(path), file);
        return file;
    }

    const testing::LoaderDataFolder data;
    RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    RefCounterPtr<testing::RecordingRenderer> renderer = MakeRef<testing::RecordingRenderer>(window);
    RefCounterPtr<impl::ParticleEffectCache> cache =
        impl::ParticleEffectCache::GetForRenderer(renderer->GetReference());
};

TEST_F(ParticleEffectCacheTest, OneRendererHasOneCacheWhileItIsHeld) {
    EXPECT_EQ(impl::ParticleEffectCache::GetForRenderer(renderer->GetReference()), cache);
    cache = nullptr;
    EXPECT_EQ(renderer->FindNamedObject(impl::ParticleEffectCache::kNamedObject), nullptr);
}

TEST_F(ParticleEffectCacheTest, EmittersOfOneLocatorShareAFileUntilBothHaveGone) {
    RefCounterPtr<ParticleEmitter> first;
    RefCounterPtr<ParticleEmitter> second;
    Fetch("fx/a.pyro")->CreateEmitterByName("E", first);
    Fetch("fx/A.pyro")->CreateEmitterByName("E", second);
    EXPECT_EQ(&first->GetFile(), &second->GetFile());
    EXPECT_EQ(cache->GetCachedFileCount(), 1);

    first = nullptr;
    RefCounterPtr<ParticleEffectsFile> other = Fetch("fx/b.PYRO");
    EXPECT_EQ(cache->GetCachedFileCount(), 2);  // the second emitter still holds the shared file
    second = nullptr;
    EXPECT_EQ(cache->GetCachedFileCount(), 2);  // nothing is swept until the next lookup
    other = Fetch("fx/b.PYRO");
    EXPECT_EQ(cache->GetCachedFileCount(), 1);
}

TEST_F(ParticleEffectCacheTest, OnlyTheLastExtensionCounts) {
    EXPECT_NE(Fetch("fx/b.PYRO"), nullptr);
    EXPECT_EQ(ThrownMessage([&] { Fetch("fx/c.pyro.bak"); }),
              "Unsupported particle effects file: '" + data.Root() + "/GameData/fx/c.pyro.bak'.");
    const RefCounterPtr<ParticleEffectsFile> held = Fetch("fx/a.pyro");
    EXPECT_EQ(cache->GetCachedFileCount(), 1);  // the failed entry is swept
}

TEST_F(ParticleEffectCacheTest, ALoaderCacheClearEmptiesTheCache) {
    const RefCounterPtr<ParticleEffectsFile> held = Fetch("fx/a.pyro");
    EXPECT_EQ(cache->GetCachedFileCount(), 1);
    ResourceLoader::GetInstance()->ClearCache();
    EXPECT_EQ(cache->GetCachedFileCount(), 0);
    EXPECT_NE(Fetch("fx/a.pyro"), held);  // loaded again
}

}  // namespace
}  // namespace kol
