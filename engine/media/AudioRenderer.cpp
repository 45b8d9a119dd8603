/*
 * Streams a video's decoded sound through one OpenAL source fed by two buffers. The constructor
 * takes the shared device and makes the source and buffers; on any failure it drops the device,
 * and every later call sees the null device and does nothing. QueueAudio fills and queues one
 * buffer per accepted block, reusing buffers the source has finished, and starts the source while
 * playing. Play and Pause only switch the source. Gain follows the Effects channel until
 * SetFixedVolume ends the subscription.
 */
#include "engine/media/AudioRenderer.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/core/base/Log.h"
#include "engine/media/Sound.h"

namespace kol {

namespace {

bool IsSoundEnabled() {
    return Sound::GetInstance()->IsEnabled();
}

// value starts at 0, so a query that writes nothing reads as 0.
int GetSourceInt(unsigned source, ALenum parameter) {
    ALint value = 0;
    alGetSourcei(source, parameter, &value);
    return value;
}

}  // namespace

// Any depth but 8 or 16 gives 0, which the constructor treats as unusable; 2 channels at 16 bits
// give AL_FORMAT_STEREO16, 1 channel at 8 bits gives AL_FORMAT_MONO8.
int AudioRenderer::GetSampleFormat(int channels, int bitsPerSample) {
    if (bitsPerSample == 8) {
        return channels > 1 ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    }
    if (bitsPerSample == 16) {
        return channels > 1 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    }
    return 0;
}

AudioRenderer::AudioRenderer(const impl::AudioFormat& format)
    : format_(format), sampleFormat_(GetSampleFormat(format.channels, format.bitsPerSample)) {
    device_ = host::sound::Device::Acquire();
    // Resetting device_ is what marks the renderer silent: the destructor and every method check
    // it.
    if (device_ == nullptr || sampleFormat_ == 0 || format.channels <= 0 || format.rate <= 0 ||
        !MakeSourceAndBuffers()) {
        device_.Reset();
        GetSoundDebugLog(LogSeverityWarning) << "The video plays without sound.";
        return;
    }
    Sound& sound = *Sound::GetInstance();
    // The gain starts at the current Effects volume; the subscription then keeps it in step
    // through OnSoundVolumeChanged.
    ApplyGain(sound.GetChannelVolume(SoundChannelEffects));
    volumeSubscription_ = EventSubscription(sound, this);
}

bool AudioRenderer::MakeSourceAndBuffers() {
    // Clears any earlier error so the checks below see only these calls; on failure whatever was
    // made is deleted and its names zeroed.
    alGetError();
    alGenBuffers(2, buffers_.data());
    if (alGetError() != AL_NO_ERROR) {
        buffers_ = {};
        return false;
    }
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(2, buffers_.data());
        buffers_ = {};
        source_ = 0;
        return false;
    }
    return true;
}

// The source goes before its buffers: a buffer still queued on a source
// cannot be deleted.
AudioRenderer::~AudioRenderer() {
    if (device_ == nullptr) {
        return;
    }
    alSourceStop(source_);
    // Detaching with AL_BUFFER 0 releases the queued buffers; the last alGetError clears what
    // these calls raised.
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    alDeleteBuffers(2, buffers_.data());
    alGetError();
}

bool AudioRenderer::Play() {
    if (!IsSoundEnabled()) {
        return true;
    }
    if (device_ == nullptr) {
        return false;
    }
    // With nothing queued yet the source is not started; because playing_ is already true,
    // QueueAudio starts it when the first buffer arrives.
    if (!playing_) {
        playing_ = true;
        if (GetSourceInt(source_, AL_BUFFERS_QUEUED) > 0) {
            alSourcePlay(source_);
        }
    }
    return alGetError() == AL_NO_ERROR;
}

void AudioRenderer::Pause() {
    if (!IsSoundEnabled() || device_ == nullptr || !playing_) {
        return;
    }
    playing_ = false;
    alSourcePause(source_);
}

unsigned AudioRenderer::TakeFreeBuffer() {
    if (buffersUsed_ < buffers_.size()) {
        return buffers_[buffersUsed_];
    }
    // Once both buffers have been queued, only a buffer the source has fully played can be reused,
    // and it is unqueued here.
    if (GetSourceInt(source_, AL_BUFFERS_PROCESSED) <= 0) {
        return 0;
    }
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    return buffer;
}

bool AudioRenderer::QueueAudio(const int16_t* values, uint32_t count, double blockTime, double position) {
    if (!IsSoundEnabled() || device_ == nullptr) {
        return true;
    }
    // Late and future blocks are decided before a buffer is taken out of the
    // source, so that both buffers stay in circulation.
    const double duration = double(count) / format_.channels / format_.rate;
    // 4410 values in stereo at 44100 Hz last 0.05 seconds, so a block at 1.0 is dropped once
    // position passes 1.05.
    if (blockTime + duration < position) {
        return true;
    }
    // A future block is held back only while the source is empty; once something is queued it goes
    // in behind.
    if (position < blockTime && GetSourceInt(source_, AL_BUFFERS_QUEUED) == 0) {
        return false;
    }
    const unsigned buffer = TakeFreeBuffer();
    if (buffer == 0) {
        return false;
    }
    ++buffersUsed_;
    // Bytes are values times bytes per value: 4410 16-bit values make 8820 bytes.
    alBufferData(buffer, sampleFormat_, values, ALsizei(count * uint32_t(format_.bitsPerSample) / 8),
                 format_.rate);
    alSourceQueueBuffers(source_, 1, &buffer);
    // Restarts a source that ran out of queued data and stopped while the video still plays.
    if (playing_ && GetSourceInt(source_, AL_SOURCE_STATE) != AL_PLAYING &&
        GetSourceInt(source_, AL_BUFFERS_QUEUED) > 0) {
        alSourcePlay(source_);
    }
    if (buffersUsed_ == 1) {
        // Only the first block sets the offset, skipping the part already due: position 1.02 with
        // blockTime 1.0 skips 0.02 seconds.
        alSourcef(source_, AL_SEC_OFFSET, float(position - blockTime));
    }
    return true;
}

void AudioRenderer::SetFixedVolume(float value) {
    // The subscription goes first so a later Effects change cannot override the fixed value.
    volumeSubscription_.Reset();
    ApplyGain(value);
}

void AudioRenderer::ApplyGain(float value) {
    if (device_ == nullptr) {
        return;
    }
    // With the default range 0..1, a value of 0.5 gives gain 0.5; a value of 1.7 is clamped to 1
    // first.
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    float minimum = 0.0f;
    float maximum = 1.0f;
    alGetSourcef(source_, AL_MIN_GAIN, &minimum);
    alGetSourcef(source_, AL_MAX_GAIN, &maximum);
    alSourcef(source_, AL_GAIN, minimum + (maximum - minimum) * clamped);
}

void AudioRenderer::OnSoundVolumeChanged(Sound* sound, int channel) {
    if (channel == SoundChannelEffects && sound != nullptr) {
        ApplyGain(sound->GetChannelVolume(SoundChannelEffects));
    }
}

}  // namespace kol
