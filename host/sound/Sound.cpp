/*
 * Wraps one OpenAL source as a sound over either cached samples or a stream, and keeps its engine
 * alive through a counted reference. Calls that touch the stream, or the source's play state, take
 * the engine's stream lock, so they do not overlap the engine's servicing of the stream. The
 * stopped_ flag marks an explicit Stop, which later pause calls cannot undo.
 */
#include "host/sound/Sound.h"

#include <AL/al.h>

#include <mutex>

#include "host/sound/Engine.h"
#include "host/sound/SampleStream.h"

namespace host::sound {

namespace {

int32_t FramesToMilliseconds(int64_t frames, int sampleRate) {
    // Multiplies before dividing, in 64 bits: 22050 frames at 44100 Hz give 500 ms, and a zero
    // rate gives 0.
    return sampleRate > 0 ? int32_t(frames * 1000 / sampleRate) : 0;
}

}  // namespace

Sound::Sound(const kol::RefCounterPtr<Engine>& engine, unsigned source,
             std::shared_ptr<const CachedSamples> samples, std::unique_ptr<SampleStream> stream, bool looped)
    : engine_(engine),
      source_(source),
      samples_(std::move(samples)),
      stream_(std::move(stream)),
      sampleRate_(samples_ ? samples_->sampleRate : stream_->GetFormat().sampleRate),
      lengthFrames_(samples_ ? samples_->frames : stream_->GetLengthFrames()),
      looped_(looped) {
    if (stream_) {
        engine_->AddStream(stream_.get());
    }
}

Sound::~Sound() {
    {
        // The stream is removed and destroyed while the lock is held; the source is deleted only
        // after the lock is released.
        std::lock_guard<std::mutex> guard(engine_->streamLock_);
        if (stream_) {
            engine_->RemoveStream(stream_.get());
            stream_.reset();
        }
    }
    alSourceStop(source_);
    alDeleteSources(1, &source_);
}

int Sound::SourceState() const {
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state;
}

void Sound::SetIsPaused(bool paused) {
    std::lock_guard<std::mutex> guard(engine_->streamLock_);
    if (stopped_) {
        return;
    }
    if (stream_) {
        stream_->SetWantsToPlay(!paused);
    }
    const int state = SourceState();
    // Only a playing source is paused, and only an initial or paused one is played, so a source
    // that ran to its end is not restarted.
    if (paused && state == AL_PLAYING) {
        alSourcePause(source_);
    } else if (!paused && (state == AL_INITIAL || state == AL_PAUSED)) {
        alSourcePlay(source_);
    }
}

bool Sound::GetIsPaused() const {
    std::lock_guard<std::mutex> guard(engine_->streamLock_);
    const int state = SourceState();
    // A source not yet started, as with startPaused, counts as paused.
    return state == AL_PAUSED || state == AL_INITIAL;
}

void Sound::Stop() {
    std::lock_guard<std::mutex> guard(engine_->streamLock_);
    stopped_ = true;
    if (stream_) {
        stream_->SetWantsToPlay(false);
    }
    alSourceStop(source_);
}

bool Sound::IsFinished() const {
    std::lock_guard<std::mutex> guard(engine_->streamLock_);
    if (stopped_) {
        return true;
    }
    // A stopped stream that still has samples to queue has only run dry, so it is not finished.
    return SourceState() == AL_STOPPED && (!stream_ || stream_->IsDrained());
}

void Sound::SetVolume(float volume) {
    alSourcef(source_, AL_GAIN, volume);
}

float Sound::GetVolume() const {
    ALfloat volume = 0;
    alGetSourcef(source_, AL_GAIN, &volume);
    return volume;
}

void Sound::SetIsLooped(bool looped) {
    std::lock_guard<std::mutex> guard(engine_->streamLock_);
    looped_ = looped;
    if (stream_) {
        stream_->SetLooped(looped);
    } else {
        alSourcei(source_, AL_LOOPING, looped ? AL_TRUE : AL_FALSE);
    }
}

bool Sound::IsLooped() const {
    return looped_;
}

int64_t Sound::PositionFrames() const {
    if (stream_) {
        return stream_->GetPositionFrames();
    }
    if (SourceState() == AL_STOPPED) {
        // Reports 0 after Stop, and the full length when the source played to its end.
        return stopped_ ? 0 : lengthFrames_;
    }
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

int32_t Sound::GetPlayPosition() const {
    std::lock_guard<std::mutex> guard(engine_->streamLock_);
    return FramesToMilliseconds(PositionFrames(), sampleRate_);
}

int32_t Sound::GetPlayLength() const {
    // A negative length means the decoder could not tell it, and it comes back as -1.
    return lengthFrames_ < 0 ? -1 : FramesToMilliseconds(lengthFrames_, sampleRate_);
}

}  // namespace host::sound
