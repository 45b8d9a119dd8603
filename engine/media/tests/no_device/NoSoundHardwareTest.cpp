/*
 * Tests the engine's sound layer when OpenAL Soft finds no output device: the Sound singleton, its
 * volume snapshot and the sound event engine. All the tests share the one Sound instance, and the
 * setenv call at namespace scope runs during static initialisation, before any test, so the bogus
 * driver name is in place before anything opens a device.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/media/CadiSoundEngine.h"
#include "engine/media/Sound.h"
#include "engine/platform/testing/TestWindow.h"

namespace kol {
namespace {

// OpenAL Soft reads its drivers once per process: before the first test, name
// one that does not exist, so that no output device opens.
const bool kNoDriver = setenv("ALSOFT_DRIVERS", "no-such-driver", 1) == 0;

class VolumeRecorder : public SoundEventSink {
public:
    // Both callbacks only count, so any announcement at all shows up in events.
    void OnSoundStateChanged(Sound* /*sound*/) override { ++events; }
    void OnSoundVolumeChanged(Sound* /*sound*/, int /*channel*/) override { ++events; }
    int events = 0;
};

TEST(NoSoundHardwareTest, TheGameRunsSilentlyAndSaysSoOnce) {
    // If setenv failed, a real device might open and the expectations below would not hold.
    ASSERT_TRUE(kNoDriver);
    testing::CapturingLogBackend log;
    Sound& sound = *Sound::GetInstance();
    EXPECT_FALSE(sound.IsHardwarePresent());
    EXPECT_FALSE(sound.IsEnabled());
    for (int channel = 0; channel < kSoundChannelCount; ++channel) {
        // The test expects factor 0 and factor 1 to read 0 and 1 on every channel.
        EXPECT_EQ(sound.GetChannelFactor(0, channel), 0.0f);
        EXPECT_EQ(sound.GetChannelFactor(1, channel), 1.0f);
    }
    const auto entries = log.Entries();
    // Exactly one entry is expected while the log is captured. The assertion stops the test before
    // the entry is indexed.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].channel, kSoundLogChannel);
    EXPECT_EQ(entries[0].severity, LogSeverityError);
    EXPECT_EQ(entries[0].message, "Sound hardware is not available.");
}

TEST(NoSoundHardwareTest, ValuesAreStoredButNothingIsAnnounced) {
    Sound& sound = *Sound::GetInstance();
    VolumeRecorder recorder;
    sound.AddSink(&recorder);
    sound.SetChannelFactor(0, SoundChannelEffects, 0.5f);
    sound.SetSoundOn(false);
    // Restoring a snapshot taken at that moment must also announce nothing.
    SoundVolumeSnapshot::Create(sound)->Restore();
    sound.RemoveSink(&recorder);
    EXPECT_EQ(sound.GetChannelFactor(0, SoundChannelEffects), 0.5f);
    EXPECT_FALSE(sound.IsSoundOn());
    EXPECT_EQ(recorder.events, 0);
}

TEST(NoSoundHardwareTest, TheSoundEventEnginePlaysNothing) {
    testing::LoaderDataFolder data;
    data.WriteGameData("xml/sfx.xml", "<sfx><click><File>click.wav</File></click></sfx>");
    auto engine = MakeRef<CadiSoundEngine>(MakeRef<testing::TestWindow>());
    // The click event is defined in the written sfx.xml, so the null result comes from the missing
    // device, not from an unknown name.
    EXPECT_EQ(engine->Play("click"), nullptr);
    EXPECT_EQ(engine->GetLiveSoundCount(), 0u);
}

}  // namespace
}  // namespace kol
