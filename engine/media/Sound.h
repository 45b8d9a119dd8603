#pragma once

#include <array>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/FrameworkSingleton.h"
#include "engine/core/base/RefCounter.h"
#include "engine/media/SoundEventSink.h"
#include "engine/platform/SoundChannels.h"
#include "host/sound/Device.h"

namespace kol {

inline constexpr int kSoundFactorCount = 4;

// Whether sound hardware exists, whether sound is switched on, and the volume
// channels with four factors each; factor 0 is the user's volume. Holds the
// shared output device while it lives.
class Sound : public FrameworkSingleton, public EventSourceT<SoundEventSink> {
public:
    static Sound* GetInstance() { return GetFrameworkSingleton<Sound>(); }

    // Opens the shared output device: the hardware probe.
    Sound();

    bool IsHardwarePresent() const { return hardwarePresent_; }
    bool IsSoundOn() const { return soundOn_; }
    // Hardware present and sound on.
    bool IsEnabled() const { return hardwarePresent_ && soundOn_; }
    // Stores the switch; a change is announced while hardware is present.
    void SetSoundOn(bool on);

    float GetChannelFactor(int factor, int channel) const;
    // Stores a factor; a change is announced while hardware is present.
    void SetChannelFactor(int factor, int channel, float value);
    // The four factors multiplied in order.
    float GetChannelVolume(int channel) const;

private:
    kol::RefCounterPtr<host::sound::Device> device_;
    bool hardwarePresent_;
    bool soundOn_ = true;
    std::array<float, kSoundChannelCount * kSoundFactorCount> factors_{};
};

// A saved copy of every factor, for a settings screen that may be cancelled.
class SoundVolumeSnapshot : public RefCounter {
public:
    static RefCounterPtr<SoundVolumeSnapshot> Create(Sound& sound);
    // Writes every factor back, announcing each one that differs.
    void Restore();

private:
    explicit SoundVolumeSnapshot(Sound& sound);

    Sound& sound_;
    std::array<float, kSoundChannelCount * kSoundFactorCount> factors_{};
};

}  // namespace kol
