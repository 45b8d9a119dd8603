/*
 * Checks how MP_ManagerSentry, the shared MagicEmitterManager and MagicEmitterInstance work
 * together. One sentry lives while any reference to it does. The manager loads emitter instances
 * from in-memory effect files, and UpdateAtlases builds atlases and drops them as instances come
 * and go. Instances that start late share interval files under the application's Temp folder. The
 * fixture points application storage at a temporary folder, caps the device's texture size at 64
 * and closes each file it opened; atlases exist only after UpdateAtlases, so the tests call it
 * after loading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/io/ApplicationDataStorage.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/media/MP_ManagerSentry.h"
#include "engine/media/MagicEmitterInstance.h"
#include "engine/media/MagicEmitterManager.h"
#include "engine/platform/testing/TestWindow.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "engine/render/testing/RecordingTexture.h"
#include "host/particles/MagicParticles.h"
#include "host/particles/testing/PtcSamples.h"

namespace kol {
namespace {

namespace fs = std::filesystem;
using namespace host::particles;
using impl::MagicEmitterInstance;

class MagicEmitterManagerTest : public ::testing::Test {
protected:
    MagicEmitterManagerTest() {
        // Interval files go under app/Temp of this location, which TemporaryFiles below reads
        // back.
        ApplicationDataStorage::GetInstance()->SetLocation(storage.File("app"));
        testing::RecordingDevice device;
        // The first sentry takes its atlas size from this limit, as the first test checks.
        device.maxTextureSize = 64;
        renderer = MakeRef<testing::RecordingRenderer>(window, device);
    }
    ~MagicEmitterManagerTest() override {
        // Runs before the members are destroyed, so the library closes each file opened through
        // Open.
        for (HM_FILE file : files) {
            Magic_CloseFile(file);
        }
    }

    HM_FILE Open(const std::vector<PtcEntry>& entries) {
        PtcFolder root;
        root.entries = entries;
        // Serialises the entries into effect-file bytes, which the library then opens from memory;
        // every handle is kept in files for the destructor.
        const std::string bytes = WritePtcFile(root);
        files.push_back(Magic_OpenFileInMemory(bytes.data(), bytes.size()));
        return files.back();
    }
    // Lists the files one level below each folder in app/Temp, and gives an empty list when
    // app/Temp does not exist.
    std::vector<std::string> TemporaryFiles() const {
        std::vector<std::string> names;
        if (fs::is_directory(storage.File("app/Temp"))) {
            for (const auto& folder : fs::directory_iterator(storage.File("app/Temp"))) {
                for (const auto& file : fs::directory_iterator(folder.path())) {
                    names.push_back(file.path().filename().string());
                }
            }
        }
        return names;
    }
    // Clears earlier draws so that exactly the one draw from this call is checked; the returned
    // reference points into renderer->draws and is good only until the next clear.
    const testing::RecordedDraw& DrawOnce(MagicEmitterInstance& instance) {
        renderer->draws.clear();
        instance.Draw(*renderer);
        renderer->EndFrame();
        EXPECT_EQ(renderer->draws.size(), 1u);
        return renderer->draws.back();
    }

    testing::LoaderDataFolder data;
    testing::TemporaryFolder storage;
    RefCounterPtr<testing::TestWindow> window = MakeRef<testing::TestWindow>();
    RefCounterPtr<testing::RecordingRenderer> renderer;
    std::vector<HM_FILE> files;
};

TEST_F(MagicEmitterManagerTest, OneSentryServesEveryFileUntilTheLastGoes) {
    EXPECT_EQ(MP_ManagerSentry::Find(), nullptr);
    RefCounterPtr<MP_ManagerSentry> first = MP_ManagerSentry::Acquire(renderer);
    auto other = MakeRef<testing::RecordingRenderer>(window);
    // A second Acquire, even for another renderer, returns the existing sentry; only the renderer
    // it was made with is registered with its factory.
    RefCounterPtr<MP_ManagerSentry> second = MP_ManagerSentry::Acquire(other);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(MP_ManagerSentry::Find(), first.Get());
    EXPECT_EQ(first->GetManager().GetAtlasSize(), 64);
    ASSERT_EQ(first->GetFactory().GetRenderers().size(), 1u);
    EXPECT_EQ(first->GetFactory().GetRenderers()[0].Get(), renderer.Get());
    // Dropping one reference keeps the sentry alive for the other; Find gives null only once both
    // are gone.
    first = nullptr;
    EXPECT_EQ(MP_ManagerSentry::Find(), second.Get());
    second = nullptr;
    EXPECT_EQ(MP_ManagerSentry::Find(), nullptr);

    // A fresh sentry is sized from the renderer of this Acquire: 1024 here against 64 for the
    // capped device above.
    RefCounterPtr<MP_ManagerSentry> large = MP_ManagerSentry::Acquire(other);
    EXPECT_EQ(large->GetManager().GetAtlasSize(), 1024);
}

TEST_F(MagicEmitterManagerTest, LoadedEmittersGetAtlasesFilledWithTheirFrames) {
    RefCounterPtr<MP_ManagerSentry> sentry = MP_ManagerSentry::Acquire(renderer);
    impl::MagicEmitterManager& manager = sentry->GetManager();
    const HM_FILE file = Open(
        {testing::EmitterEntry("E", testing::SampleEmitter(testing::SampleType(10, 1, {0, 255, 0, 255})))});
    std::unique_ptr<MagicEmitterInstance> instance = manager.LoadEmitter(file, "E");
    ASSERT_NE(instance, nullptr);
    // An unknown emitter name gives null and adds nothing to the instance count.
    EXPECT_EQ(manager.LoadEmitter(file, "missing"), nullptr);
    EXPECT_EQ(manager.GetInstanceCount(), 1u);
    EXPECT_FALSE(instance->HasAtlas());
    manager.UpdateAtlases("");
    EXPECT_TRUE(instance->HasAtlas());
    ASSERT_EQ(manager.GetAtlasCount(), 1u);
    auto* atlas = dynamic_cast<MP_Atlas_WRAP*>(manager.GetAtlas(0));
    ASSERT_NE(atlas, nullptr);
    const Image& pixels =
        static_cast<const testing::RecordingTexture&>(*atlas->GetTexture()).GetDeviceImage(0);
    // The green frame fills the atlas up to pixel 7,7; pixel 8,8 lies outside it and stays empty.
    EXPECT_EQ(pixels.GetPixelAddress(7, 7)[1], 255);
    EXPECT_EQ(pixels.GetPixelAddress(8, 8)[1], 0);

    instance->Update(200.0);
    const auto& draw = DrawOnce(*instance);
    EXPECT_EQ(draw.texture0, atlas->GetTexture().Get());
    EXPECT_EQ(draw.count, 8);

    // Once its last instance goes, the next UpdateAtlases removes the atlas.
    instance.reset();
    EXPECT_EQ(manager.GetInstanceCount(), 0u);
    manager.UpdateAtlases("");
    EXPECT_EQ(manager.GetAtlasCount(), 0u);
}

TEST_F(MagicEmitterManagerTest, AnAtlasDeletedUnderAnInstanceIsLookedUpAgain) {
    RefCounterPtr<MP_ManagerSentry> sentry = MP_ManagerSentry::Acquire(renderer);
    impl::MagicEmitterManager& manager = sentry->GetManager();
    const PtcEmitter effect = testing::SampleEmitter(testing::SampleType(10, 1, {0, 0, 255, 255}, 1, 24));
    const HM_FILE file = Open({testing::EmitterEntry("A", effect), testing::EmitterEntry("B", effect)});
    std::unique_ptr<MagicEmitterInstance> a = manager.LoadEmitter(file, "A");
    std::unique_ptr<MagicEmitterInstance> b = manager.LoadEmitter(file, "B");
    manager.UpdateAtlases("");
    ASSERT_EQ(manager.GetAtlasCount(), 1u);
    b->Update(200.0);
    DrawOnce(*b);

    // B's atlas is made anew without A's frames; B kept the old one for drawing.
    a.reset();
    // UpdateAtlases rebuilds the atlas; the test then checks that B's next draw uses the fresh
    // texture, not the one it held before.
    manager.UpdateAtlases("");
    ASSERT_EQ(manager.GetAtlasCount(), 1u);
    auto* fresh = dynamic_cast<MP_Atlas_WRAP*>(manager.GetAtlas(0));
    ASSERT_NE(fresh, nullptr);
    b->Update(100.0);
    const testing::RecordedDraw& after = DrawOnce(*b);
    EXPECT_EQ(after.texture0, fresh->GetTexture().Get());
}

TEST_F(MagicEmitterManagerTest, EachEmitterIdKeepsOneIntervalFileUntilTheManagerEnds) {
    PtcEmitter late = testing::SampleEmitter(testing::SampleType(10, 1, {1, 1, 1, 1}), 3.0f);
    late.intervalStart = 0.5f;
    const HM_FILE file = Open(
        {testing::EmitterEntry("A", late), testing::EmitterEntry("B", late),
         testing::EmitterEntry("Now", testing::SampleEmitter(testing::SampleType(10, 1, {1, 1, 1, 1})))});
    RefCounterPtr<MP_ManagerSentry> sentry = MP_ManagerSentry::Acquire(renderer);
    impl::MagicEmitterManager& manager = sentry->GetManager();
    std::unique_ptr<MagicEmitterInstance> a = manager.LoadEmitter(file, "A");
    std::unique_ptr<MagicEmitterInstance> b = manager.LoadEmitter(file, "B");
    std::unique_ptr<MagicEmitterInstance> now = manager.LoadEmitter(file, "Now");
    manager.UpdateAtlases("");

    // A's emitter starts late, so preparing gives it an interval cache.
    a->PrepareIntervalCache();
    ASSERT_NE(a->GetIntervalCache(), nullptr);
    std::unique_ptr<MagicEmitterInstance> copy = a->Duplicate();
    ASSERT_NE(copy, nullptr);
    // A duplicate shares the original's cache and waits to restart until its first Update.
    EXPECT_TRUE(copy->IsRestartPending());
    EXPECT_EQ(copy->GetIntervalCache(), a->GetIntervalCache());
    copy->Update(10.0);
    EXPECT_FALSE(copy->IsRestartPending());
    a->Restart();
    // Restarting A leaves exactly one interval file, whose name begins with mp.
    EXPECT_EQ(TemporaryFiles().size(), 1u);
    const std::string name = fs::path(a->GetIntervalCache()->GetFileName()).filename().string();
    EXPECT_EQ(name.rfind("mp", 0), 0u) << name;

    b->Restart();
    now->Restart();
    // Now starts at once and so gets no cache; B is a different emitter id and so gets a second
    // file, although it holds the same effect data.
    EXPECT_EQ(now->GetIntervalCache(), nullptr);
    EXPECT_NE(b->GetIntervalCache(), a->GetIntervalCache());
    EXPECT_EQ(TemporaryFiles().size(), 2u);

    // Instances going leave the files; the manager's end takes them and the folder.
    a.reset();
    copy.reset();
    // Files outlive the instances that used them, even the duplicate that shared A's file.
    EXPECT_EQ(TemporaryFiles().size(), 2u);
    b.reset();
    now.reset();
    sentry = nullptr;
    // Releasing the last sentry ends the manager, which deletes the files and the folder they were
    // in, leaving app/Temp empty.
    EXPECT_TRUE(TemporaryFiles().empty());
    EXPECT_TRUE(fs::is_empty(storage.File("app/Temp")));
}

}  // namespace
}  // namespace kol
