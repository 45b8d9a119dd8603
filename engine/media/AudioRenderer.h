#pragma once

#include <array>
#include <cstdint>

#include "engine/core/base/EventSubscription.h"
#include "engine/core/base/RefCounter.h"
#include "engine/media/OggDemuxer.h"
#include "engine/media/SoundEventSink.h"
#include "host/sound/Device.h"

namespace kol {

// Plays a video's sound through OpenAL on the shared output device: blocks of
// 16-bit values stream through two buffers on one source, started in step with
// the video's clock. Follows the Effects volume channel unless given a fixed
// volume. Without a device, without sound hardware or with sound switched off
// it accepts and drops every block, and the video plays silent.
class AudioRenderer : public RefCounter, public SoundEventSink {
public:
    explicit AudioRenderer(const impl::AudioFormat& format);
    ~AudioRenderer() override;
    AudioRenderer(const AudioRenderer&) = delete;
    AudioRenderer& operator=(const AudioRenderer&) = delete;

    // False when the source cannot start; true without sound.
    bool Play();
    void Pause();
    // Offers count values whose first sample belongs at blockTime while the
    // video is at position. True when the block is done with (queued, or
    // dropped because it is late or sound is off); false when it must be
    // offered again: it lies in the future and nothing plays yet, or no buffer
    // is free.
    bool QueueAudio(const int16_t* values, uint32_t count, double blockTime, double position);
    // Stops following the Effects channel; the gain follows the value.
    void SetFixedVolume(float value);
    // Sets the gain between the source's minimum and maximum; the value is
    // clamped to 0..1.
    void ApplyGain(float value);

    void OnSoundVolumeChanged(Sound* sound, int channel) override;

    // The OpenAL format of the sound: mono or stereo, 8 or 16 bits; 0 for other
    // depths.
    static int GetSampleFormat(int channels, int bitsPerSample);
    bool HasDevice() const { return device_ != nullptr; }
    // The OpenAL source name, 0 without a device; for inspection.
    unsigned GetSource() const { return source_; }

private:
    bool MakeSourceAndBuffers();
    // A buffer to fill: an unused one while two have not been queued, else one
    // the source has played; 0 when none is free.
    unsigned TakeFreeBuffer();

    impl::AudioFormat format_;
    int sampleFormat_;
    uint32_t buffersUsed_ = 0;
    bool playing_ = false;
    RefCounterPtr<host::sound::Device> device_;
    std::array<unsigned, 2> buffers_{};
    unsigned source_ = 0;
    // To the sound's volume changes while following the Effects channel.
    EventSubscription volumeSubscription_;
};

}  // namespace kol
