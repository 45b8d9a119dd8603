/*
 * Checks the Sound singleton's volume factors and the notices it sends to registered sinks. The
 * recorder joins the sinks when it is built and leaves when it is destroyed, so it counts only
 * what happens while it is in scope. The tests cover the starting factors with a device present,
 * announcements made only for real changes, and the restoring of a volume snapshot.
 */
#include "engine/media/Sound.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kol {
namespace {

// Records what the sound singleton announces.
class SoundEventRecorder : public SoundEventSink {
public:
    // Registration is tied to the recorder's lifetime, so the sink never outlives its place in the
    // singleton's list.
    explicit SoundEventRecorder(Sound& sound) : sound_(sound) { sound_.AddSink(this); }
    ~SoundEventRecorder() override { sound_.RemoveSink(this); }

    void OnSoundStateChanged(Sound* /*sound*/) override { ++stateChanges; }
    void OnSoundVolumeChanged(Sound* /*sound*/, int channel) override { volumeChanges.push_back(channel); }

    int stateChanges = 0;
    std::vector<int> volumeChanges;

private:
    Sound& sound_;
};

TEST(SoundTest, WithADeviceTheUserVolumesStartAtSevenTenths) {
    Sound& sound = *Sound::GetInstance();
    EXPECT_TRUE(sound.IsHardwarePresent());
    EXPECT_TRUE(sound.IsEnabled());
    for (int channel = 0; channel < kSoundChannelCount; ++channel) {
        // Factor 0 is the user volume, at 0.7; every other factor starts at 1.0.
        EXPECT_FLOAT_EQ(sound.GetChannelFactor(0, channel), 0.7f);
        for (int factor = 1; factor < kSoundFactorCount; ++factor) {
            EXPECT_FLOAT_EQ(sound.GetChannelFactor(factor, channel), 1.0f);
        }
    }
    EXPECT_EQ(GetSoundChannelName(SoundChannelMusic), "Music");
}

TEST(SoundTest, OnlyChangesAreAnnounced) {
    Sound& sound = *Sound::GetInstance();
    SoundEventRecorder recorder(sound);
    // Both calls repeat values already set (music 0.7, sound on), so neither is announced.
    sound.SetChannelFactor(0, SoundChannelMusic, 0.7f);
    sound.SetSoundOn(true);
    EXPECT_TRUE(recorder.volumeChanges.empty());
    EXPECT_EQ(recorder.stateChanges, 0);

    sound.SetChannelFactor(3, SoundChannelBackground, 0.5f);
    sound.SetSoundOn(false);
    EXPECT_EQ(recorder.volumeChanges, std::vector<int>{SoundChannelBackground});
    EXPECT_EQ(recorder.stateChanges, 1);
    EXPECT_FALSE(sound.IsEnabled());
    // The channel volume is the product of its factors: 0.7 * 0.5 = 0.35, with the rest at 1.0,
    // even while sound is off.
    EXPECT_FLOAT_EQ(sound.GetChannelVolume(SoundChannelBackground), 0.35f);
}

TEST(SoundTest, RestoringASnapshotAnnouncesEveryFactorThatDiffers) {
    Sound& sound = *Sound::GetInstance();
    const RefCounterPtr<SoundVolumeSnapshot> snapshot = SoundVolumeSnapshot::Create(sound);
    sound.SetChannelFactor(0, SoundChannelMusic, 0.2f);
    sound.SetChannelFactor(2, SoundChannelMusic, 0.5f);
    // The recorder is built after the two changes, so it hears only what Restore announces.
    SoundEventRecorder recorder(sound);
    snapshot->Restore();
    // The two entries come from two differing factors, one notice per factor, even though both are
    // on the same channel.
    EXPECT_EQ(recorder.volumeChanges, (std::vector<int>{SoundChannelMusic, SoundChannelMusic}));
    EXPECT_FLOAT_EQ(sound.GetChannelFactor(0, SoundChannelMusic), 0.7f);
    EXPECT_FLOAT_EQ(sound.GetChannelFactor(2, SoundChannelMusic), 1.0f);
}

}  // namespace
}  // namespace kol
