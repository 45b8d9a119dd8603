/*
 * Tests ParticleFactory and DisabledParticleEffectsFile. For the factory, the tests check that
 * only a name's last extension picks a back end and that a missing resource's error names its
 * locator. The disabled file hands out one emitter under any name or index, and that emitter keeps
 * its name and settings. It updates but never draws. The disabled file refuses to copy an emitter
 * of another kind. Errors are read as thrown messages through ThrownMessage.
 */
#include "engine/media/ParticleFactory.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/media/DisabledParticleEffectsFile.h"
#include "engine/media/tests/ScriptedParticles.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace kol {
namespace {

using testing::ThrownMessage;

class ParticleFactoryTest : public ::testing::Test {
protected:
    std::string CreateFrom(const std::string& name) {
        const std::string bytes = "PYRO";
        // The four bytes are never parsed by these cases. The message quotes the stream's name
        // rather than the "fx/" locator, as the expectation below shows.
        const RefCounterPtr<InputStream> stream = MakeRef<MemoryInputStream>(bytes.data(), 4, name);
        RefCounterPtr<ParticleEffectsFile> file;
        return ThrownMessage([&] {
            ParticleFactory::GetInstance()->CreateEffectsFile(ResourceLocator("fx/" + name), file,
                                                              renderer->GetReference(), stream);
        });
    }

    RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    RefCounterPtr<testing::RecordingRenderer> renderer = MakeRef<testing::RecordingRenderer>(window);
};

TEST_F(ParticleFactoryTest, OnlyTheLastExtensionChoosesTheBackEnd) {
    // "pyro" has no dot at all, and "effect.pyro.bak" ends in ".bak", so neither reaches a back
    // end.
    for (const std::string name : {"effect.pyro.bak", "effect.txt", "effect", "pyro"}) {
        EXPECT_EQ(CreateFrom(name), "Unsupported particle effects file: '" + name + "'.");
    }
}

TEST_F(ParticleFactoryTest, AMissingResourceNamesTheResource) {
    const testing::LoaderDataFolder data;
    RefCounterPtr<ParticleEffectsFile> file;
    EXPECT_EQ(ThrownMessage([&] {
                  ParticleFactory::GetInstance()->LoadEffectsFile(renderer->GetReference(),
                                                                  ResourceLocator("fx/missing.pyro"), file);
              }),
              "Resource is not found or invalid \"fx/missing.pyro\".");
    // The thrown error leaves the output pointer unset.
    EXPECT_EQ(file, nullptr);
}

TEST(DisabledParticleEffectsTest, OneEmitterOfAnyNameThatKeepsItsSettings) {
    const RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    const RefCounterPtr<testing::RecordingRenderer> renderer = MakeRef<testing::RecordingRenderer>(window);
    const RefCounterPtr<ParticleEffectsFile> file =
        MakeRef<DisabledParticleEffectsFile>(renderer->GetReference());
    EXPECT_EQ(file->GetEmitterCount(), 1);
    EXPECT_EQ(file->GetEmitterName(0), "DisabledEmitter");
    // Any index, even -1, gives the one emitter name.
    EXPECT_EQ(file->GetEmitterName(-1), "DisabledEmitter");

    RefCounterPtr<ParticleEmitter> emitter;
    file->CreateEmitterByName("Sparks", emitter);
    ASSERT_NE(emitter, nullptr);
    // The requested name is kept, although the file lists only its own emitter name.
    EXPECT_EQ(emitter->GetName(), "Sparks");
    EXPECT_TRUE(emitter->IsPlaying());
    emitter->SetScale(2.5f);
    emitter->SetEmitting(false);
    // Turning emission off also stops the emitter counting as playing.
    EXPECT_FALSE(emitter->IsPlaying());
    emitter->SetRestartDelay(0.0f);
    // A restart delay of zero makes the emitter loop, as for other emitters.
    EXPECT_TRUE(emitter->IsLooping());

    RefCounterPtr<ParticleEmitter> copy;
    file->CreateEmitter(*emitter, copy);
    EXPECT_FLOAT_EQ(copy->GetScale(), 2.5f);
    EXPECT_FALSE(copy->IsEmitting());
    EXPECT_EQ(&copy->GetFile(), file.Get());
    EXPECT_TRUE(copy->Update(0.1f));
    // Draws are cleared first, so the check sees only this render call.
    renderer->draws.clear();
    copy->RenderParticles();
    // The disabled emitter updates as if started but issues no draws.
    EXPECT_TRUE(renderer->draws.empty());
}

TEST(DisabledParticleEffectsTest, CopiesOnlyItsOwnKind) {
    const RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    const RefCounterPtr<testing::RecordingRenderer> renderer = MakeRef<testing::RecordingRenderer>(window);
    const RefCounterPtr<ParticleEffectsFile> file =
        MakeRef<DisabledParticleEffectsFile>(renderer->GetReference());
    const RefCounterPtr<ParticleEmitter> foreign =
        MakeRef<ScriptedEmitter>(MakeRef<ScriptedEffectsFile>(renderer->GetReference()));
    RefCounterPtr<ParticleEmitter> copy;
    EXPECT_EQ(ThrownMessage([&] { file->CreateEmitter(*foreign, copy); }),
              "Invalid argument. Function DisabledParticleEffectsFile::CreateEmitter.");
    // The failed copy leaves the output pointer unset.
    EXPECT_EQ(copy, nullptr);
}

}  // namespace
}  // namespace kol
