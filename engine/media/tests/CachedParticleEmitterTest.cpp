/*
 * Tests of CachedParticleEmitter::Create against a recording renderer. The fixture acts as the
 * RendererSource, builds settings from inline XML, and checks whether the renderer's named objects
 * hold the particle effect cache. The tests show that the cache entry exists only while an emitter
 * holds it, and that a failed Create leaves neither a handle nor an entry.
 */
#include "engine/media/CachedParticleEmitter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace kol {
namespace {

using testing::ThrownMessage;

class CachedParticleEmitterTest : public ::testing::Test, public RendererSource {
protected:
    // Tests set the second flag to pick low performance; it is put back to false so the next test
    // starts from the normal setting.
    ~CachedParticleEmitterTest() override { InitializeRuntimeEnvironment(true, false); }

    const RefCounterPtr<Renderer>& GetRenderer() const override { return rendererReference; }

    static RefCounterPtr<SettingsNode> Settings(const std::string& xml) {
        // The parsed XML becomes a root settings node with no parent.
        return RefCounterPtr<SettingsNode>(new SettingsNode({kol::testing::ParseXml(xml)}, nullptr));
    }

    // The cache is found by its fixed name among the named objects of the same renderer that
    // GetRenderer hands to Create.
    bool HasCacheEntry() const {
        return rendererReference->GetNamedObjects()->Find<impl::ParticleEffectCache>(
                   impl::ParticleEffectCache::kNamedObject) != nullptr;
    }

    const testing::LoaderDataFolder data;
    RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    RefCounterPtr<testing::RecordingRenderer> renderer = MakeRef<testing::RecordingRenderer>(window);
    RefCounterPtr<Renderer> rendererReference = renderer->GetReference();
};

TEST_F(CachedParticleEmitterTest, AnOptionalEffectHoldsNoFileInLowPerformance) {
    InitializeRuntimeEnvironment(true, true);
    RefCounterPtr<CachedParticleEmitter> handle;
    // In low performance, an Optional effect loads no file but still creates the cache entry.
    CachedParticleEmitter::Create(handle, *this, *Settings("<Fx><Optional>true</Optional></Fx>"));
    EXPECT_EQ(handle->GetFile(), nullptr);
    EXPECT_TRUE(HasCacheEntry());
    // Dropping the only handle removes the entry.
    handle = nullptr;
    EXPECT_FALSE(HasCacheEntry());
}

TEST_F(CachedParticleEmitterTest, AFailedLoadGivesTheCacheBack) {
    data.WriteGameData("fx/sparks.txt", "text");
    const struct {
        bool lowPerformance;
        std::string xml;
        std::string message;
    } cases[] = {
        {false, "<Fx><Optional>true</Optional><Source>fx/sparks.txt</Source></Fx>",
         "Unsupported particle effects file: '"},
        {true, "<Fx/>", "Source"},
        {false, "<Fx><Source>fx/none.pyro</Source></Fx>",
         "Resource is not found or invalid \"fx/none.pyro\"."},
    };
    for (const auto& c : cases) {
        InitializeRuntimeEnvironment(true, c.lowPerformance);
        RefCounterPtr<CachedParticleEmitter> handle;
        EXPECT_THAT(ThrownMessage([&] { CachedParticleEmitter::Create(handle, *this, *Settings(c.xml)); }),
                    ::testing::HasSubstr(c.message))
            << c.xml;
        // After the throw the handle stays null and the cache entry is gone.
        EXPECT_EQ(handle, nullptr);
        EXPECT_FALSE(HasCacheEntry()) << c.xml;
    }
}

}  // namespace
}  // namespace kol
