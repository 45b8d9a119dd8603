/*
 * Plays sound files through OpenAL. Play2D opens a file through the registered factories and
 * decodes a short one whole into an AL buffer cached by file name. Any other file's decoder goes
 * to a SampleStream that feeds its source. AddStream registers a stream and, on first use, starts
 * a thread that services every stream about every 10 ms under streamLock_; Update services them on
 * the caller's thread too. The engine holds the Device throughout, and its destructor stops and
 * joins that thread before clearing the cache.
 */
#include "host/sound/Engine.h"

#include <AL/al.h>

#include <chrono>

#include "engine/core/base/Log.h"
#include "host/sound/Decoder.h"
#include "host/sound/SampleStream.h"

namespace host::sound {

namespace {

// Files stated to last at most 10 seconds are decoded whole and cached; longer or unknown-length
// ones are streamed.
constexpr int64_t kMaxCachedSeconds = 10;
constexpr size_t kDecodePiece = 1 << 16;
constexpr auto kStreamingPeriod = std::chrono::milliseconds(10);

bool IsShort(const Decoder& decoder) {
    const int64_t frames = decoder.GetLengthFrames();
    // An unknown length (-1) is never short. At 44100 Hz the cap is 441000 frames.
    return frames >= 0 && frames <= kMaxCachedSeconds * decoder.GetFormat().sampleRate;
}

// Decodes piece by piece up to the length the file gave, so that a damaged
// file never makes more than that.
std::shared_ptr<const CachedSamples> DecodeWhole(Decoder& decoder) {
    const PcmFormat format = decoder.GetFormat();
    // IsShort has ruled out a negative length before this call. For example, 441000 frames of
    // 16-bit stereo (4 bytes a frame) limit the samples to 1764000 bytes.
    const size_t limit = size_t(decoder.GetLengthFrames()) * size_t(format.FrameBytes());
    std::vector<uint8_t> samples;
    while (samples.size() < limit) {
        const size_t offset = samples.size();
        // Grows by at most one piece and never past limit, so a read can never write beyond the
        // length the file declared.
        samples.resize(offset + std::min(kDecodePiece, limit - offset));
        const size_t arrived = decoder.Read(samples.data() + offset, samples.size() - offset);
        // Shrinks back to what arrived, so a short read leaves no zero padding behind.
        samples.resize(offset + arrived);
        if (arrived == 0) {
            break;
        }
    }
    // Nothing decoded means no buffer and no cache entry, and Play2D plays nothing.
    if (samples.empty()) {
        return nullptr;
    }
    auto cached = std::make_shared<CachedSamples>();
    alGenBuffers(1, &cached->buffer);
    alBufferData(cached->buffer, GetAlFormat(format), samples.data(), ALsizei(samples.size()),
                 format.sampleRate);
    cached->sampleRate = format.sampleRate;
    // Counted from the bytes actually decoded, which may be fewer than the file stated.
    cached->frames = int64_t(samples.size()) / format.FrameBytes();
    return cached;
}

// Relative to the listener, at its position, with no rolloff, so the sound plays without any
// positional effect.
unsigned MakeSource(float volume) {
    ALuint source = 0;
    alGenSources(1, &source);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    alSourcef(source, AL_GAIN, volume);
    return source;
}

}  // namespace

CachedSamples::~CachedSamples() {
    if (buffer != 0) {
        alDeleteBuffers(1, &buffer);
    }
}

Engine::Engine(const kol::RefCounterPtr<Device>& device) : device_(device) {}

kol::RefCounterPtr<Engine> Engine::Create(int outputDriver, int options, const char* deviceId,
                                          const char* version) {
    kol::GetSoundDebugLog(kol::LogSeverityInfo)
        << "Sound engine: driver " << outputDriver << ", options 0x" << std::hex << options << std::dec
        << ", device " << (deviceId != nullptr ? deviceId : "default") << ", version "
        << (version != nullptr ? version : "");
    // Shares the process's one device; when none opens, no engine is made.
    kol::RefCounterPtr<Device> device = Device::Acquire();
    if (!device) {
        return nullptr;
    }
    return kol::RefCounterPtr<Engine>(new Engine(device));
}

Engine::~Engine() {
    {
        std::lock_guard<std::mutex> guard(streamLock_);
        stopStreaming_ = true;
    }
    // Wakes the thread from its timed wait so it sees stopStreaming_ at once.
    streamWake_.notify_all();
    if (streamingThread_.joinable()) {
        streamingThread_.join();
    }
    // Cleared while device_ is still held, since members are destroyed only after this body, so
    // the cached buffers are deleted before the device can close.
    cache_.clear();
}

void Engine::AddFileFactory(const kol::RefCounterPtr<FileFactory>& factory) {
    if (factory) {
        factories_.push_back(factory);
    }
}

kol::RefCounterPtr<FileReader> Engine::OpenFile(const std::string& fileName) {
    // Newest factory first, so a factory added later takes precedence for the same file name.
    for (auto factory = factories_.rbegin(); factory != factories_.rend(); ++factory) {
        if (kol::RefCounterPtr<FileReader> reader = (*factory)->CreateFileReader(fileName)) {
            return reader;
        }
    }
    return nullptr;
}

bool Engine::IsCached(const std::string& fileName) const {
    return cache_.contains(fileName);
}

kol::RefCounterPtr<Sound> Engine::Play2D(const std::string& fileName, bool looped, bool startPaused,
                                         bool track, StreamMode mode, bool /*enableEffects*/) {
    if (!track) {
        // A sound nobody holds would hold the engine, which could then never go.
        kol::GetSoundDebugLog(kol::LogSeverityWarning) << "Untracked sounds are not offered: " << fileName;
        return nullptr;
    }
    std::shared_ptr<const CachedSamples> samples;
    std::unique_ptr<Decoder> decoder;
    const auto found = cache_.find(fileName);
    // A Streamed request bypasses the cache even for a file already cached.
    if (found != cache_.end() && mode != StreamMode::Streamed) {
        samples = found->second;
    } else {
        decoder = OpenDecoder(OpenFile(fileName));
        if (!decoder) {
            kol::GetSoundDebugLog(kol::LogSeverityWarning) << "Sound file not playable: " << fileName;
            return nullptr;
        }
        if (mode != StreamMode::Streamed && IsShort(*decoder)) {
            samples = DecodeWhole(*decoder);
            if (!samples) {
                return nullptr;
            }
            // Keyed by file name alone, so later calls with that name play these samples without
            // opening the file again.
            cache_[fileName] = samples;
            decoder.reset();
        }
    }

    const unsigned source = MakeSource(1.0f);
    std::unique_ptr<SampleStream> stream;
    if (samples) {
        alSourcei(source, AL_BUFFER, ALint(samples->buffer));
        alSourcei(source, AL_LOOPING, looped ? AL_TRUE : AL_FALSE);
    } else {
        stream = std::make_unique<SampleStream>(std::move(decoder), source);
        stream->SetLooped(looped);
        // On failure the stream is dropped before the source it feeds is deleted.
        if (!stream->Prime()) {
            stream.reset();
            alDeleteSources(1, &source);
            return nullptr;
        }
    }
    kol::RefCounterPtr<Sound> sound(
        new Sound(kol::RefCounterPtr<Engine>(this), source, std::move(samples), std::move(stream), looped));
    if (!startPaused) {
        sound->SetIsPaused(false);
    }
    return sound;
}

void Engine::Update() {
    ServiceStreams();
}

void Engine::AddStream(SampleStream* stream) {
    std::lock_guard<std::mutex> guard(streamLock_);
    streams_.push_back(stream);
    if (!streamingThread_.joinable()) {
        // Started with the first stream; it runs until the destructor sets stopStreaming_.
        streamingThread_ = std::thread([this] { RunStreaming(); });
    }
}

void Engine::RemoveStream(SampleStream* stream) {
    std::erase(streams_, stream);
}

void Engine::ServiceStreams() {
    std::lock_guard<std::mutex> guard(streamLock_);
    for (SampleStream* stream : streams_) {
        stream->Service();
    }
}

void Engine::RunStreaming() {
    std::unique_lock<std::mutex> lock(streamLock_);
    while (!stopStreaming_) {
        for (SampleStream* stream : streams_) {
            stream->Service();
        }
        // The lock is released during the wait, which lets AddStream and ServiceStreams run. The
        // predicate ends the wait early once stopping is requested.
        streamWake_.wait_for(lock, kStreamingPeriod, [this] { return stopStreaming_; });
    }
}

}  // namespace host::sound
