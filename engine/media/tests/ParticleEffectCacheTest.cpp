/*
 * Tests the particle effect cache that is shared per renderer. The first SharedParticleEffectCache
 * handle for a renderer registers the cache in the renderer's named objects, later handles reach
 * the same cache, and dropping the last handle removes it. Files are found by locator, so
 * "fx/a.pyro" and "fx/A.pyro" give the same file. Entries that nothing holds are swept only on the
 * next lookup, and clearing the resource loader's cache empties this cache too. The fixture writes
 * the same one-emitter file under three names so that only the extension differs.
 */
#include "engine/media/ParticleEffectCache.h"

#include <gtest/gtest.h>

#include <optional>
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
    // The counts are zero shapes, then one emitter named "E".
    file.Header().EmptyScene().Count(0).Count(1).Emitter("E").Trailer();
    return file.bytes;
}

class ParticleEffectCacheTest : public ::testing::Test {
protected:
    ParticleEffectCacheTest() {
        data.WriteGameData("fx/a.pyro", OneEmitterFile());
        data.WriteGameData("fx/b.PYRO", OneEmitterFile());
        // A ".pyro.bak" name checks that only the last extension picks the loader, so this copy
        // must be refused.
        data.WriteGameData("fx/c.pyro.bak", OneEmitterFile());
    }

    RefCounterPtr<ParticleEffectsFile> Fetch(const std::string& path) {
        RefCounterPtr<ParticleEffectsFile> file;
        (*cache)->GetEffectsFile(ResourceLocator(path), file);
        return file;
    }

    impl::ParticleEffectCache* NamedCache() const {
        return renderer->GetNamedObjects()->Find<impl::ParticleEffectCache>(
            impl::ParticleEffectCache::kNamedObject);
    }

    const testing::LoaderDataFolder data;
    RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    RefCounterPtr<testing::RecordingRenderer> renderer = MakeRef<testing::RecordingRenderer>(window);
    // Optional so a test can drop its handle with reset() and then check what stays in the
    // renderer's named objects.
    std::optional<impl::SharedParticleEffectCache> cache{std::in_place, renderer->GetReference()};
};

TEST_F(ParticleEffectCacheTest, OneRendererHasOneCacheWhileItIsHeld) {
    const impl::SharedParticleEffectCache second(renderer->GetReference());
    EXPECT_EQ(&second.Get(), &cache->Get());
    cache.reset();
    // The cache stays registered while the second handle lives.
    EXPECT_EQ(NamedCache(), &second.Get());
}

TEST_F(ParticleEffectCacheTest, TheLastHandleTakesTheCacheOutOfTheRenderersNames) {
    cache.reset();
    EXPECT_EQ(NamedCache(), nullptr);
}

TEST_F(ParticleEffectCacheTest, EmittersOfOneLocatorShareAFileUntilBothHaveGone) {
    RefCounterPtr<ParticleEmitter> first;
    RefCounterPtr<ParticleEmitter> second;
    Fetch("fx/a.pyro")->CreateEmitterByName("E", first);
    // A different capitalisation of the same locator must reach the same cached file.
    Fetch("fx/A.pyro")->CreateEmitterByName("E", second);
    EXPECT_EQ(&first->GetFile(), &second->GetFile());
    EXPECT_EQ((*cache)->GetCachedFileCount(), 1);

    first = nullptr;
    RefCounterPtr<ParticleEffectsFile> other = Fetch("fx/b.PYRO");
    EXPECT_EQ((*cache)->GetCachedFileCount(), 2);  // the second emitter still holds the shared file
    second = nullptr;
    EXPECT_EQ((*cache)->GetCachedFileCount(), 2);  // nothing is swept until the next lookup
    // This lookup sweeps the a.pyro entry, which no emitter holds any more, leaving only b.PYRO.
    other = Fetch("fx/b.PYRO");
    EXPECT_EQ((*cache)->GetCachedFileCount(), 1);
}

TEST_F(ParticleEffectCacheTest, OnlyTheLastExtensionCounts) {
    EXPECT_NE(Fetch("fx/b.PYRO"), nullptr);
    EXPECT_EQ(ThrownMessage([&] { Fetch("fx/c.pyro.bak"); }),
              "Unsupported particle effects file: '" + data.Root() + "/GameData/fx/c.pyro.bak'.");
    const RefCounterPtr<ParticleEffectsFile> held = Fetch("fx/a.pyro");
    EXPECT_EQ((*cache)->GetCachedFileCount(), 1);  // the failed entry is swept
}

TEST_F(ParticleEffectCacheTest, ALoaderCacheClearEmptiesTheCache) {
    const RefCounterPtr<ParticleEffectsFile> held = Fetch("fx/a.pyro");
    EXPECT_EQ((*cache)->GetCachedFileCount(), 1);
    // Clearing the loader's cache also empties this cache, even while a file is still held.
    ResourceLoader::GetInstance()->ClearCache();
    EXPECT_EQ((*cache)->GetCachedFileCount(), 0);
    EXPECT_NE(Fetch("fx/a.pyro"), held);  // loaded again
}

}  // namespace
}  // namespace kol
