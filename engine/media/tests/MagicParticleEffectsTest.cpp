/*
 * Tests the particle effect files and emitters end to end. Effect data is written to the game-data
 * folder and loaded through ParticleFactory for a recording renderer. Emitters made from it are
 * then updated, configured and drawn, and the recorded draws are checked. MagicParticleEffectsFile
 * lists the emitters of the file and its folders and creates MagicParticleEmitter objects, each
 * wrapping a MagicEmitterInstance from the shared manager. Application storage points at a
 * temporary folder so that interval files can be listed.
 */
#include "engine/media/MagicParticleEffectsFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/io/MemoryInputStream.h"
#include "engine/core/io/testing/ParseXml.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/media/DisabledParticleEffectsFile.h"
#include "engine/media/ParticleFactory.h"
#include "engine/media/tests/ParticleVertices.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "host/particles/MagicParticles.h"
#include "host/particles/testing/PtcSamples.h"

namespace kol {
namespace {

namespace fs = std::filesystem;
using namespace host::particles;
using impl::MagicEmitterInstance;
using testing::ThrownMessage;

// Builds a one-type sample effect and sets how it loops; by default it plays once.
PtcEmitter Effect(const PtcColor& color, uint8_t loopMode = kPtcLoopOnce) {
    PtcEmitter effect = testing::SampleEmitter(testing::SampleType(10.0f, 0.5f, color), 1.0f);
    effect.loopMode = loopMode;
    return effect;
}

class MagicParticleEffectsTest : public ::testing::Test {
protected:
    MagicParticleEffectsTest() { ApplicationDataStorage::GetInstance()->SetLocation(storage.File("app")); }

    // Writes the entries as one effect file under the given game-data name and loads it through
    // ParticleFactory for the given renderer; the out-parameter file is what is returned.
    RefCounterPtr<ParticleEffectsFile> Load(const std::vector<PtcEntry>& entries,
                                            const RefCounterPtr<testing::RecordingRenderer>& on,
                                            const std::string& name = "fx/effects.ptc") {
        PtcFolder root;
        root.entries = entries;
        data.WriteGameData(name, WritePtcFile(root));
        RefCounterPtr<ParticleEffectsFile> file;
        ParticleFactory::GetInstance()->LoadEffectsFile(on->GetReference(), ResourceLocator(name), file);
        return file;
    }
    RefCounterPtr<ParticleEffectsFile> Load(const std::vector<PtcEntry>& entries) {
        return Load(entries, renderer);
    }

    // Returns null when the created emitter is not a MagicParticleEmitter.
    static RefCounterPtr<MagicParticleEmitter> Create(ParticleEffectsFile& file, const std::string& name) {
        RefCounterPtr<ParticleEmitter> emitter;
        file.CreateEmitterByName(name, emitter);
        return RefCounterPtr<MagicParticleEmitter>(dynamic_cast<MagicParticleEmitter*>(emitter.Get()));
    }
    // Wraps parsed XML in a SettingsNode with no parent, for ReadSettings.
    static RefCounterPtr<SettingsNode> Settings(const std::string& xml) {
        return RefCounterPtr<SettingsNode>(new SettingsNode({testing::ParseXml(xml)}, nullptr));
    }
    static int State(const MagicParticleEmitter& emitter) { return emitter.GetInstance().GetState(); }
    // Clears old draws, renders, and ends the frame so that the batched quads are recorded;
    // returns a copy of the draws.
    static std::vector<testing::RecordedDraw> Draw(ParticleEmitter& emitter, testing::RecordingRenderer& on) {
        on.draws.clear();
        emitter.RenderParticles();
        on.EndFrame();
        return on.draws;
    }
    // Lists every regular file anywhere under app/Temp. The recursive iterator throws if app/Temp
    // does not exist, so call this only once an interval file has been made.
    std::vector<std::string> TemporaryFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(storage.File("app/Temp"))) {
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    testing::LoaderDataFolder data;
    testing::TemporaryFolder storage;
    RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    RefCounterPtr<testing::RecordingRenderer> renderer = MakeRef<testing::RecordingRenderer>(window);
};

TEST_F(MagicParticleEffectsTest, EveryEmitterOfTheFileAndItsFoldersIsLoaded) {
    const RefCounterPtr<ParticleEffectsFile> file =
        Load({testing::EmitterEntry("Fire", Effect({255, 0, 0, 255})),
              testing::FolderEntry("Sub", {testing::EmitterEntry("Smoke", Effect({9, 9, 9, 255}))})});
    ASSERT_NE(dynamic_cast<MagicParticleEffectsFile*>(file.Get()), nullptr);
    EXPECT_EQ(file->GetRenderer().Get(), renderer.Get());
    // The emitter in folder Sub counts too, listed after Fire in file order.
    ASSERT_EQ(file->GetEmitterCount(), 2);
    EXPECT_EQ(file->GetEmitterName(0), "Fire");
    EXPECT_EQ(file->GetEmitterName(1), "Smoke");
    // Indices outside 0 to count - 1 give an empty name.
    EXPECT_EQ(file->GetEmitterName(-1), "");
    EXPECT_EQ(file->GetEmitterName(2), "");

    const RefCounterPtr<MagicParticleEmitter> smoke = Create(*file, "Smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->GetName(), "Smoke");
    // A new emitter is emitting and playing at once.
    EXPECT_TRUE(smoke->IsEmitting());
    EXPECT_TRUE(smoke->IsPlaying());
    RefCounterPtr<ParticleEmitter> missing;
    // Names are matched with case, so smoke does not find Smoke, and the throw leaves the output
    // null.
    EXPECT_EQ(ThrownMessage([&] { file->CreateEmitterByName("smoke", missing); }),
              "Invalid particle emitter: smoke.");
    EXPECT_EQ(missing, nullptr);

    const RefCounterPtr<ParticleEmitter> foreign = MakeRef<DisabledParticleEmitter>(
        MakeRef<DisabledParticleEffectsFile>(renderer->GetReference()), "Smoke");
    RefCounterPtr<ParticleEmitter> copy;
    // An emitter from another kind of effects file is refused.
    EXPECT_EQ(ThrownMessage([&] { file->CreateEmitter(*foreign, copy); }),
              "Invalid argument. Function MagicParticleEffectsFile::CreateEmitter.");
    smoke->SetEmitting(false);
    // A copy takes the source's name and its emitting flag, here off.
    file->CreateEmitter(*smoke, copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsEmitting());
    EXPECT_EQ(copy->GetName(), "Smoke");
}

TEST_F(MagicParticleEffectsTest, DataTheLibraryCannotOpenGivesAFileWithoutEmitters) {
    // Data the library cannot open still gives a file object, one with no emitters.
    data.WriteGameData("fx/broken.ptc", "KPTC and then nothing sensible");
    RefCounterPtr<ParticleEffectsFile> file;
    ParticleFactory::GetInstance()->LoadEffectsFile(renderer->GetReference(),
                                                    ResourceLocator("fx/broken.ptc"), file);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetEmitterCount(), 0);
    // Count - 1 is -1 here, which gives an empty name.
    EXPECT_EQ(file->GetEmitterName(file->GetEmitterCount() - 1), "");
    RefCounterPtr<ParticleEmitter> emitter;
    EXPECT_EQ(ThrownMessage([&] { file->CreateEmitterByName("Fire", emitter); }),
              "Invalid particle emitter: Fire.");
}

TEST_F(MagicParticleEffectsTest, TheLoopModeIsSetAtEveryReadingOfTheSettings) {
    const RefCounterPtr<ParticleEffectsFile> file =
        Load({testing::EmitterEntry("Fire", Effect({255, 0, 0, 255}, kPtcLoopForever))});
    const RefCounterPtr<MagicParticleEmitter> emitter = Create(*file, "Fire");
    const HM_EMITTER handle = emitter->GetInstance().GetHandle();
    // The file's forever mode shows as loop mode 2 on the library handle.
    EXPECT_EQ(Magic_GetLoopMode(handle), 2);
    EXPECT_TRUE(emitter->IsLooping());
    const struct {
        const char* xml;
        int mode;
    } cases[] = {{"<Fx><LoopMode>loop</LoopMode></Fx>", 1},
                 {"<Fx><LoopMode>forever</LoopMode></Fx>", 2},
                 {"<Fx><LoopMode>Loop</LoopMode></Fx>", 0},
                 {"<Fx><LoopMode>loop</LoopMode></Fx>", 1},
                 {"<Fx/>", 0}};
    for (const auto& c : cases) {
        // Each reading sets the loop mode anew: values are matched with case, so Loop gives 0, and
        // a missing LoopMode also gives 0 instead of keeping the previous mode.
        emitter->ReadSettings(*Settings(c.xml));
        EXPECT_EQ(Magic_GetLoopMode(handle), c.mode) << c.xml;
        EXPECT_EQ(emitter->IsLooping(), c.mode != 0) << c.xml;
    }
    // After the last reading left mode 0, a restart delay of 0 is enough for IsLooping to report
    // true.
    emitter->SetRestartDelay(0.0f);
    EXPECT_TRUE(emitter->IsLooping());
}

TEST_F(MagicParticleEffectsTest, EmissionOffLetsTheLivingParticlesFinish) {
    const RefCounterPtr<ParticleEffectsFile> file =
        Load({testing::EmitterEntry("Fire", Effect({255, 0, 0, 255}, kPtcLoopForever))});
    const RefCounterPtr<MagicParticleEmitter> emitter = Create(*file, "Fire");
    // With forever looping, every Update reports the emitter still alive.
    for (int step = 0; step < 5; ++step) {
        EXPECT_TRUE(emitter->Update(0.1f));
    }
    EXPECT_EQ(State(*emitter), MagicEmitterInstance::Playing);

    emitter->SetEmitting(false);
    EXPECT_FALSE(emitter->IsEmitting());
    // Turning emission off interrupts the instance but leaves its particles alive.
    EXPECT_EQ(State(*emitter), MagicEmitterInstance::Interrupted);
    int steps = 0;
    while (emitter->IsPlaying() && steps < 100) {
        EXPECT_EQ(Draw(*emitter, *renderer).size(), 1u) << steps;
        emitter->Update(0.1f);
        ++steps;
    }
    // Living particles keep being drawn for five steps of 0.1 before the instance stops; the limit
    // of 100 only ends the loop if the emitter never stops.
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(State(*emitter), MagicEmitterInstance::Stopped);
    // A stopped emitter draws nothing.
    EXPECT_TRUE(Draw(*emitter, *renderer).empty());

    emitter->SetEmitting(true);
    // Turning emission back on restarts play at once.
    EXPECT_EQ(State(*emitter), MagicEmitterInstance::Playing);
    emitter->Update(0.2f);
    EXPECT_EQ(Draw(*emitter, *renderer).size(), 1u);
}

TEST_F(MagicParticleEffectsTest, TwoFilesShareOneManagerAndClosingOneKeepsTheOtherWorking) {
    RefCounterPtr<ParticleEffectsFile> first =
        Load({testing::EmitterEntry("A", Effect({255, 0, 0, 255}, kPtcLoopForever))}, renderer, "fx/a.ptc");
    const RefCounterPtr<ParticleEffectsFile> second =
        Load({testing::EmitterEntry("B", Effect({0, 255, 0, 255}, kPtcLoopForever))}, renderer, "fx/b.ptc");
    auto& firstMagic = dynamic_cast<MagicParticleEffectsFile&>(*first);
    auto& secondMagic = dynamic_cast<MagicParticleEffectsFile&>(*second);
    // Both files use the one manager of the shared sentry.
    EXPECT_EQ(&firstMagic.GetManager(), &secondMagic.GetManager());
    RefCounterPtr<MagicParticleEmitter> a = Create(*first, "A");
    const RefCounterPtr<MagicParticleEmitter> b = Create(*second, "B");
    a->Update(0.2f);
    b->Update(0.2f);
    EXPECT_EQ(Draw(*a, *renderer).size(), 1u);

    // The emitter is dropped before its file, so nothing still uses the first file when it goes.
    a = nullptr;
    first = nullptr;
    // The second file still holds the sentry, so the manager lives on.
    ASSERT_NE(MP_ManagerSentry::Find(), nullptr);
    b->Update(0.2f);
    const auto draws = Draw(*b, *renderer);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NE(draws[0].texture0, nullptr);
    // B still draws with a texture, and its green colour is intact in the default order.
    EXPECT_EQ(ReadVertices(draws[0])[0].color[1], 255);
}

TEST_F(MagicParticleEffectsTest, APureRedParticleIsRedThroughBothColourOrders) {
    const struct {
        int order;
        std::vector<uint8_t> bytes;
    } devices[] = {{kColorOrderRGBA, {255, 0, 0, 255}}, {kColorOrderBGRA, {0, 0, 255, 255}}};
    for (const auto& device : devices) {
        SCOPED_TRACE(device.order);
        testing::RecordingDevice limits;
        limits.vertexColorOrder = device.order;
        const auto recorder = MakeRef<testing::RecordingRenderer>(window, limits);
        // Each device gets its own renderer and file, so the effect is loaded fresh for each
        // colour order.
        const RefCounterPtr<ParticleEffectsFile> file =
            Load({testing::EmitterEntry("Red", Effect({255, 0, 0, 255}))}, recorder);
        const RefCounterPtr<MagicParticleEmitter> emitter = Create(*file, "Red");
        emitter->Update(0.25f);
        const auto draws = Draw(*emitter, *recorder);
        ASSERT_EQ(draws.size(), 1u);
        const auto vertices = ReadVertices(draws[0]);
        ASSERT_FALSE(vertices.empty());
        for (const ParticleVertex& vertex : vertices) {
            // Pure red must arrive in each device's own byte order.
            EXPECT_EQ(std::vector<uint8_t>(vertex.color, vertex.color + 4), device.bytes);
        }
    }
}

TEST_F(MagicParticleEffectsTest, IntenseParticlesAddAndOthersBlend) {
    PtcEmitter effect = Effect({255, 255, 255, 255});
    // A second, blue type, marked intense.
    effect.types.push_back(testing::SampleType(10.0f, 0.5f, {0, 0, 255, 255}));
    effect.types[1].intense = true;
    const RefCounterPtr<ParticleEffectsFile> file = Load({testing::EmitterEntry("Two", effect)});
    const RefCounterPtr<MagicParticleEmitter> emitter = Create(*file, "Two");
    emitter->Update(0.25f);
    const auto draws = Draw(*emitter, *renderer);
    ASSERT_EQ(draws.size(), 2u);
    // The normal type draws first and the intense one second, with different destination factors
    // but the same atlas texture.
    EXPECT_EQ(draws[0].state.destinationFactor, 5);
    EXPECT_EQ(draws[1].state.destinationFactor, 1);
    EXPECT_EQ(draws[0].texture0, draws[1].texture0);
}

TEST_F(MagicParticleEffectsTest, PositionsMoveTheEmitterAndTranslationsOnlyTheDrawing) {
    const RefCounterPtr<ParticleEffectsFile> file =
        Load({testing::EmitterEntry("Fire", Effect({255, 0, 0, 255}))});
    const RefCounterPtr<MagicParticleEmitter> emitter = Create(*file, "Fire");
    // The positions are summed: (60, 50) + (40, 0) = (100, 50); the translation moves only the
    // drawing.
    emitter->GetPlacement().positions[0] = {60.0f, 50.0f};
    emitter->GetPlacement().positions[2] = {40.0f, 0.0f};
    emitter->GetPlacement().translations[1] = {10.0f, -5.0f};
    // Scale multiplies the particle size.
    emitter->SetScale(2.0f);
    EXPECT_FLOAT_EQ(emitter->GetScale(), 2.0f);
    emitter->Update(0.15f);
    const auto draws = Draw(*emitter, *renderer);
    ASSERT_EQ(draws.size(), 1u);
    const auto vertices = ReadVertices(draws[0]);
    ASSERT_EQ(vertices.size(), 4u);
    // A particle of size 4 x scale 2 at (100, 50), drawn 10 right and 5 up.
    EXPECT_FLOAT_EQ(vertices[0].x, 106.0f);
    EXPECT_FLOAT_EQ(vertices[0].y, 41.0f);
    // Opposite corner: 100 + 10 + 4 = 114 and 50 - 5 + 4 = 49, so the drawn quad is 8 wide and 8
    // high.
    EXPECT_FLOAT_EQ(vertices[2].x, 114.0f);
    EXPECT_FLOAT_EQ(vertices[2].y, 49.0f);
}

TEST_F(MagicParticleEffectsTest, EmittersOfOneEffectShareOneIntervalFile) {
    PtcEmitter late = Effect({255, 0, 0, 255});
    // Starting the effect at 0.5 makes its emitters use an interval file.
    late.intervalStart = 0.5f;
    RefCounterPtr<ParticleEffectsFile> file =
        Load({testing::EmitterEntry("Late", late), testing::EmitterEntry("Other", late)});
    const RefCounterPtr<MagicParticleEmitter> first = Create(*file, "Late");
    // A second emitter with the same effect name.
    const RefCounterPtr<MagicParticleEmitter> second = Create(*file, "Late");
    first->Update(0.1f);
    second->Update(0.1f);
    // Both share one interval cache and so one file.
    EXPECT_EQ(first->GetInstance().GetIntervalCache(), second->GetInstance().GetIntervalCache());
    EXPECT_EQ(TemporaryFiles().size(), 1u);
    // Other holds the same data but is another emitter, so creating it already adds a second file.
    const RefCounterPtr<MagicParticleEmitter> other = Create(*file, "Other");
    EXPECT_EQ(TemporaryFiles().size(), 2u);
    // The interval start is already behind: the effect is seen from the first update on.
    EXPECT_EQ(Draw(*first, *renderer).size(), 1u);
}

}  // namespace
}  // namespace kol
