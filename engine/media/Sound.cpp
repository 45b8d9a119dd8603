/*
 * Stores the sound switch and a channel-major array of volume factors whose indices are checked by
 * FactorIndex. The setters tell listeners about a change only when the output device was acquired.
 * SoundVolumeSnapshot copies every factor and writes them back through SetChannelFactor, so a
 * restore fires one volume event for each factor that differs.
 */
#include "engine/media/Sound.h"

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"

namespace kol {

namespace {

// The index is channel * kSoundFactorCount + factor; for example, factor 2 of channel 1 is 1 * 4 +
// 2 = 6. An out-of-range factor or channel throws instead of reaching past the array.
size_t FactorIndex(int factor, int channel) {
    if (factor < 0 || factor >= kSoundFactorCount || channel < 0 || channel >= kSoundChannelCount) {
        throw Exception("Invalid sound channel factor " + std::to_string(factor) + " of channel " +
                        std::to_string(channel) + ".");
    }
    return size_t(channel * kSoundFactorCount + factor);
}

}  // namespace

// hardwarePresent_ is declared after device_, so it is initialised from the device already
// acquired.
Sound::Sound() : device_(host::sound::Device::Acquire()), hardwarePresent_(device_ != nullptr) {
    for (int channel = 0; channel < kSoundChannelCount; ++channel) {
        // Without a device the user factor starts at 0, so every channel's volume is 0 even though
        // the other factors start at 1.
        factors_[FactorIndex(0, channel)] = hardwarePresent_ ? kDefaultSoundVolume : 0.0f;
        for (int factor = 1; factor < kSoundFactorCount; ++factor) {
            factors_[FactorIndex(factor, channel)] = 1.0f;
        }
    }
    if (!hardwarePresent_) {
        GetSoundDebugLog(LogSeverityError) << "Sound hardware is not available.";
    }
}

void Sound::SetSoundOn(bool on) {
    if (on == soundOn_) {
        return;
    }
    soundOn_ = on;
    if (hardwarePresent_) {
        Fire(&SoundEventSink::OnSoundStateChanged, this);
    }
}

float Sound::GetChannelFactor(int factor, int channel) const {
    return factors_[FactorIndex(factor, channel)];
}

void Sound::SetChannelFactor(int factor, int channel, float value) {
    float& stored = factors_[FactorIndex(factor, channel)];
    // An unchanged value returns early, so setting the same factor again fires no event.
    if (stored == value) {
        return;
    }
    stored = value;
    if (hardwarePresent_) {
        Fire(&SoundEventSink::OnSoundVolumeChanged, this, channel);
    }
}

float Sound::GetChannelVolume(int channel) const {
    float volume = factors_[FactorIndex(0, channel)];
    // For example, factors 0.8, 1, 0.5 and 1 give 0.8 * 1 * 0.5 * 1 = 0.4.
    for (int factor = 1; factor < kSoundFactorCount; ++factor) {
        volume *= factors_[FactorIndex(factor, channel)];
    }
    return volume;
}

SoundVolumeSnapshot::SoundVolumeSnapshot(Sound& sound) : sound_(sound) {
    for (int channel = 0; channel < kSoundChannelCount; ++channel) {
        for (int factor = 0; factor < kSoundFactorCount; ++factor) {
            factors_[size_t(channel * kSoundFactorCount + factor)] = sound.GetChannelFactor(factor, channel);
        }
    }
}

RefCounterPtr<SoundVolumeSnapshot> SoundVolumeSnapshot::Create(Sound& sound) {
    return RefCounterPtr<SoundVolumeSnapshot>(new SoundVolumeSnapshot(sound));
}

void SoundVolumeSnapshot::Restore() {
    for (int channel = 0; channel < kSoundChannelCount; ++channel) {
        for (int factor = 0; factor < kSoundFactorCount; ++factor) {
            // Going through SetChannelFactor keeps its equality check and its event, so listeners
            // hear only about factors that really change back.
            sound_.SetChannelFactor(factor, channel, factors_[size_t(channel * kSoundFactorCount + factor)]);
        }
    }
}

}  // namespace kol
