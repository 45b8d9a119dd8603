#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/Stream.h"
#include "engine/render/Image.h"

namespace kol::impl {

// The sound a demuxer decodes: interleaved values of bitsPerSample bits, and
// the values its buffer holds when full.
struct AudioFormat {
    int channels = 0;
    int rate = 0;
    int bitsPerSample = 0;
    uint32_t capacity = 0;
};

// Reads an Ogg video (one Theora picture stream, an optional Vorbis sound
// stream, or sound only) from an engine stream: decodes pictures just in time
// and sound about one second ahead, hands out the picture due at a time as an
// image, and keeps the sound as 16-bit values.
class OggDemuxer {
public:
    // An opened demuxer, or none when the stream holds no playable video.
    static std::unique_ptr<OggDemuxer> Create(const RefCounterPtr<InputStream>& stream);

    virtual ~OggDemuxer() = default;

    // The pixel type of the images GetFrame hands out: RGBA8888 or RGBX8888
    // (written BGRA), or L8 (luminance).
    virtual void SetOutputFormat(PixelType type) = 0;
    // Decodes pictures up to the time (two at most) and sound one second past
    // it; true when a picture was decoded and the pictures go on.
    virtual bool DecodeUntil(double time) = 0;
    virtual double GetFrameRate() const = 0;
    virtual bool HasVideo() const = 0;
    // The size of the picture region; false without pictures.
    virtual bool GetFrameSize(int& width, int& height) const = 0;
    // The decoded picture when it starts no more than interval after the time
    // and has not been handed out yet; frameTime is its start.
    virtual bool GetFrame(double time, double interval, RefCounterPtr<Image>& image, double& frameTime) = 0;
    // Gives a frame image back for reuse.
    virtual void RecycleFrame(const RefCounterPtr<Image>& image) = 0;
    virtual bool HasAudio() const = 0;
    // The time of the end of the decoded sound; 0 without sound.
    virtual double GetAudioTime() const = 0;
    // The time of the first buffered value.
    virtual double GetAudioPlayedTime() const = 0;
    virtual double GetBufferedAudioDuration() const = 0;
    virtual bool GetAudioFormat(AudioFormat& format) const = 0;
    // Copies the buffered values out (out holds the capacity) and empties the
    // buffer; count 0 without sound.
    virtual void TakeAudio(int16_t* out, uint32_t& count) = 0;
    // False once both the pictures and the sound have ended.
    virtual bool HasMoreData() const = 0;
    // True once no more pictures come (also without pictures): DecodeUntil then
    // decodes only sound.
    virtual bool HavePicturesEnded() const = 0;
    virtual bool Open(const RefCounterPtr<InputStream>& stream) = 0;
};

}  // namespace kol::impl
