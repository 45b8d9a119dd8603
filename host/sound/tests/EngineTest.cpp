/*
 * Tests Engine against OpenAL Soft's null output using files served from memory. Each test gets a
 * fresh engine whose only file source is a MemoryFileFactory. Sounds are started with Play2D,
 * often paused so that nothing moves before the checks. The checks cover length and position
 * reporting, caching of short files, streaming of long ones, looping and stopping, volume, bad
 * files, factory order, device sharing and sound tracking. Timed tests sleep in real time and call
 * Update where a sound's end must be observed.
 */
#include "host/sound/Engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "host/sound/testing/MemoryFiles.h"
#include "host/sound/testing/SoundFiles.h"

namespace host::sound {
namespace {

using testing::MakeOgg;
using testing::MakeWav;
using testing::MemoryFileFactory;

// Runs with OpenAL Soft's null output, which plays in real time and silently.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Create returns null when no output device opens, so every test stops here without a
        // device.
        engine = Engine::Create(3, 0x3D, nullptr, "1.4.0");
        ASSERT_NE(engine, nullptr);
        files = kol::MakeRef<MemoryFileFactory>();
        engine->AddFileFactory(files);
    }

    kol::RefCounterPtr<Sound> PlayPaused(const std::string& name, StreamMode mode = StreamMode::Automatic) {
        // The three booleans are: not looped, started paused, and true for the argument that, when
        // false, makes Play2D return no sound.
        return engine->Play2D(name, false, true, true, mode, false);
    }

    kol::RefCounterPtr<Engine> engine;
    kol::RefCounterPtr<MemoryFileFactory> files;
};

TEST_F(EngineTest, WavAndOggReportTheirLengthInMilliseconds) {
    files->Add("a.wav", MakeWav({.seconds = 1.5}));
    files->Add("a.ogg", MakeOgg({.seconds = 1.5}));
    for (const char* name : {"a.wav", "a.ogg"}) {
        SCOPED_TRACE(name);
        kol::RefCounterPtr<Sound> sound = PlayPaused(name);
        ASSERT_NE(sound, nullptr);
        // Length and position are reported in milliseconds: a 1.5 s file reports 1500.
        EXPECT_EQ(sound->GetPlayLength(), 1500);
        EXPECT_EQ(sound->GetPlayPosition(), 0);
        EXPECT_TRUE(sound->GetIsPaused());
        EXPECT_FALSE(sound->IsFinished());
    }
}

TEST_F(EngineTest, ShortFilesAreCachedByNameAndStayCachedAfterTheirSound) {
    files->Add("short.wav", MakeWav({.seconds = 0.2}));
    EXPECT_NE(PlayPaused("short.wav"), nullptr);
    EXPECT_TRUE(engine->IsCached("short.wav"));
    EXPECT_NE(PlayPaused("short.wav"), nullptr);
    // The second play is served from the cache, so the factory opens the file only once.
    EXPECT_EQ(files->TimesOpened("short.wav"), 1);
}

TEST_F(EngineTest, LongFilesStreamAndPlay) {
    files->Add("long.wav", MakeWav({.seconds = 11, .sampleRate = 8000}));
    kol::RefCounterPtr<Sound> sound = PlayPaused("long.wav");
    ASSERT_NE(sound, nullptr);
    // 11 s at 8000 Hz is too long to cache, so the sound streams.
    EXPECT_FALSE(engine->IsCached("long.wav"));
    EXPECT_EQ(sound->GetPlayLength(), 11000);
    sound->SetIsPaused(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // More than the first buffers: the streaming thread refilled them.
    EXPECT_GT(sound->GetPlayPosition(), 1200);
    EXPECT_FALSE(sound->IsFinished());
}

TEST_F(EngineTest, ASoundPlaysToItsEndUnlessItLoops) {
    files->Add("blip.wav", MakeWav({.seconds = 0.1}));
    for (bool streamed : {false, true}) {
        SCOPED_TRACE(streamed ? "streamed" : "cached");
        const StreamMode mode = streamed ? StreamMode::Streamed : StreamMode::Automatic;
        kol::RefCounterPtr<Sound> once = engine->Play2D("blip.wav", false, false, true, mode, false);
        kol::RefCounterPtr<Sound> looped = engine->Play2D("blip.wav", true, false, true, mode, false);
        ASSERT_NE(once, nullptr);
        ASSERT_NE(looped, nullptr);
        EXPECT_TRUE(looped->IsLooped());
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // Update runs after the 0.1 s blip has had time to end, so the one-shot sound is seen as
        // finished.
        engine->Update();
        EXPECT_TRUE(once->IsFinished());
        // A finished one-shot sound reports its full 100 ms length as its position.
        EXPECT_EQ(once->GetPlayPosition(), 100);
        EXPECT_FALSE(looped->IsFinished());
        looped->Stop();
        EXPECT_TRUE(looped->IsFinished());
        looped->SetIsPaused(false);
        // Unpausing a stopped sound must not start it again.
        EXPECT_TRUE(looped->IsFinished());
    }
}

TEST_F(EngineTest, VolumeAndLoopAreKept) {
    files->Add("a.wav", MakeWav({.seconds = 0.2}));
    kol::RefCounterPtr<Sound> sound = PlayPaused("a.wav");
    sound->SetVolume(0.25f);
    sound->SetIsLooped(true);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.25f);
    EXPECT_TRUE(sound->IsLooped());
}

TEST_F(EngineTest, MissingOrBadFilesGiveNoSound) {
    // A RIFF prefix with no valid header is rejected and, unlike a good short file, not cached.
    files->Add("bad.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    EXPECT_EQ(PlayPaused("missing.wav"), nullptr);
    EXPECT_EQ(PlayPaused("bad.wav"), nullptr);
    EXPECT_FALSE(engine->IsCached("bad.wav"));
}

TEST_F(EngineTest, FilesOpenOnlyThroughAFactoryNewestFirst) {
    kol::RefCounterPtr<Engine> bare = Engine::Create(3, 0x3D, nullptr, "1.4.0");
    // An engine without a factory opens nothing, not even a path that exists on disk.
    EXPECT_EQ(bare->Play2D("/etc/passwd", false, true, true, StreamMode::Automatic, false), nullptr);

    auto newer = kol::MakeRef<MemoryFileFactory>();
    newer->Add("a.wav", MakeWav({.seconds = 0.3}));
    files->Add("a.wav", MakeWav({.seconds = 0.2}));
    engine->AddFileFactory(newer);
    // Both factories have a.wav. The newer factory's 0.3 s file wins over the fixture's 0.2 s one.
    EXPECT_EQ(PlayPaused("a.wav")->GetPlayLength(), 300);
}

TEST_F(EngineTest, EnginesShareTheOneDevice) {
    kol::RefCounterPtr<Device> device = Device::Acquire();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Device::Acquire(), device);
    kol::RefCounterPtr<Engine> second = Engine::Create(3, 0x3D, nullptr, "1.4.0");
    // The three references are the test's own pointer and one for each of the two engines. The
    // temporary from the second Acquire has already been released.
    EXPECT_EQ(device->GetRefCount(), 3);
}

TEST_F(EngineTest, EverySoundIsTracked) {
    files->Add("a.wav", MakeWav({.seconds = 0.1}));
    // With the fourth argument false, no sound comes back and the file is not cached.
    EXPECT_EQ(engine->Play2D("a.wav", false, false, false, StreamMode::Automatic, false), nullptr);
    EXPECT_FALSE(engine->IsCached("a.wav"));
    // Only the fixture's own pointer holds the engine, so nothing else keeps a reference to it.
    EXPECT_EQ(engine->GetRefCount(), 1);
}

}  // namespace
}  // namespace host::sound
