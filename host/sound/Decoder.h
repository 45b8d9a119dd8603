#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/base/RefCounter.h"
#include "host/sound/FileReader.h"

namespace host::sound {

// Signed 16-bit or unsigned 8-bit samples, interleaved.
struct PcmFormat {
    int channels = 0;
    int bitsPerSample = 0;
    int sampleRate = 0;

    int FrameBytes() const { return channels * bitsPerSample / 8; }
};

// Turns a sound file into samples. Files are untrusted: a decoder is made only
// for a file whose header checks out, and a damaged body ends the samples early.
class Decoder {
public:
    virtual ~Decoder() = default;

    virtual PcmFormat GetFormat() const = 0;
    // The number of frames the file says it holds, or -1 when unknown.
    virtual int64_t GetLengthFrames() const = 0;
    // Fills the buffer with whole frames; answers the bytes written, 0 at the end.
    virtual size_t Read(void* buffer, size_t bytes) = 0;
    // Back to the first frame; false when the file cannot go back.
    virtual bool Rewind() = 0;
};

// A WAV file of 8 or 16-bit PCM, mono or stereo; none for anything else.
std::unique_ptr<Decoder> OpenWavDecoder(const kol::RefCounterPtr<FileReader>& reader);
// An Ogg Vorbis file of one or two channels; none for anything else.
std::unique_ptr<Decoder> OpenVorbisDecoder(const kol::RefCounterPtr<FileReader>& reader);
// Chooses the decoder by the file's first bytes.
std::unique_ptr<Decoder> OpenDecoder(const kol::RefCounterPtr<FileReader>& reader);

// The bounds a file's format must keep.
inline constexpr int kMinSampleRate = 1000;
inline constexpr int kMaxSampleRate = 192000;

}  // namespace host::sound
