/*
 * Streams a decoder's PCM into one OpenAL source through four buffers, each holding a quarter
 * second. Prime fills and queues them first. Service then unqueues each buffer the source has
 * finished, refills it from the decoder and queues it again. The deque of start frames, kept in
 * queue order, maps the source's offset back to a frame of the file, even across a loop.
 */
#include "host/sound/SampleStream.h"

#include <AL/al.h>

namespace host::sound {

namespace {

constexpr int kBufferCount = 4;
constexpr int kBuffersPerSecond = 4;

}  // namespace

// Any channel count other than one is taken as stereo, and any sample size other than 8 bits as
// 16.
int GetAlFormat(const PcmFormat& format) {
    if (format.channels == 1) {
        return format.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    }
    return format.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

SampleStream::SampleStream(std::unique_ptr<Decoder> decoder, unsigned source)
    : decoder_(std::move(decoder)), format_(decoder_->GetFormat()), source_(source), buffers_(kBufferCount) {
    // One buffer's worth of samples: at 44100 Hz with four bytes per frame this is 11025 frames,
    // or 44100 bytes.
    scratch_.resize(size_t(format_.sampleRate / kBuffersPerSecond) * size_t(format_.FrameBytes()));
    alGenBuffers(kBufferCount, buffers_.data());
}

SampleStream::~SampleStream() {
    // The source is stopped and its buffer cleared first, since OpenAL does not delete buffers
    // that are still queued on a source.
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteBuffers(kBufferCount, buffers_.data());
}

bool SampleStream::Prime() {
    for (unsigned buffer : buffers_) {
        if (!FillAndQueue(buffer)) {
            break;
        }
    }
    return !queuedStarts_.empty();
}

// A buffer ends where the file ends, so each queued buffer starts at a known
// frame; a looping file goes on from its start in the next buffer, without a gap.
bool SampleStream::FillAndQueue(unsigned buffer) {
    if (drained_) {
        return false;
    }
    size_t bytes = decoder_->Read(scratch_.data(), scratch_.size());
    // The decodedFrames_ check keeps a file that gives no samples from being rewound again and
    // again; after a rewind the count is 0, so a second empty read drains the stream.
    if (bytes == 0 && looped_ && decodedFrames_ > 0 && decoder_->Rewind()) {
        decodedFrames_ = 0;
        bytes = decoder_->Read(scratch_.data(), scratch_.size());
    }
    if (bytes == 0) {
        drained_ = true;
        return false;
    }
    alBufferData(buffer, GetAlFormat(format_), scratch_.data(), ALsizei(bytes), format_.sampleRate);
    alSourceQueueBuffers(source_, 1, &buffer);
    queuedStarts_.push_back(decodedFrames_);
    decodedFrames_ += int64_t(bytes) / format_.FrameBytes();
    return true;
}

void SampleStream::Service() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        queuedStarts_.pop_front();
        FillAndQueue(buffer);
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // Restarts a source that ran out of queued data while it should play; a source never started
    // stays initial and is left alone here.
    if (wantsToPlay_ && state == AL_STOPPED && !queuedStarts_.empty()) {
        alSourcePlay(source_);
    }
}

int64_t SampleStream::GetPositionFrames() const {
    // With no buffer queued, everything decoded has played, so the decoded count is the position.
    if (queuedStarts_.empty()) {
        return decodedFrames_;
    }
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return queuedStarts_.front() + offset;
}

}  // namespace host::sound
