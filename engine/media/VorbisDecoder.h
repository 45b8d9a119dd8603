#pragma once

#include <vorbis/codec.h>

#include <cstdint>
#include <vector>

#include "engine/media/BasicDecoder.h"

namespace kol::impl {

// A float sample as a 16-bit value: x 32767, rounded half up, clamped.
int16_t ToSample16(float sample);

// Decodes one Vorbis stream into a buffer of one second of interleaved 16-bit
// values. Only one or two channels at 8000 to 192000 Hz are taken.
class VorbisDecoder : public BasicDecoder {
public:
    explicit VorbisDecoder(int serial);
    ~VorbisDecoder() override;

    bool IsReady() const override { return headersTaken_ == 3; }
    // The time of the end of the samples taken so far.
    double GetTime() const override;
    void ResetStream() override;
    void Init() override;
    bool DecodeDataPacket(ogg_packet& packet) override;
    bool DecodeHeaderPacket(ogg_packet& packet) override;

    // The identification header named a format this decoder does not take.
    bool IsRefused() const { return refused_; }
    int GetChannels() const { return info_.channels; }
    int GetRate() const { return int(info_.rate); }
    // Values the buffer holds when full: one second.
    size_t GetCapacity() const { return buffer_.size(); }
    size_t GetFill() const { return fill_; }
    bool IsBufferFull() const { return fill_ == buffer_.size(); }
    const int16_t* GetValues() const { return buffer_.data(); }
    void EmptyBuffer() { fill_ = 0; }

    // Moves decoded samples into the buffer while it has room; false when the
    // synthesis has none waiting.
    bool MoveSamples();

private:
    void ClearRecords();

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state synthesis_{};
    vorbis_block block_{};
    int headersTaken_ = 0;
    bool synthesisStarted_ = false;
    bool refused_ = false;
    int64_t granulePosition_ = 0;
    std::vector<int16_t> buffer_;
    size_t fill_ = 0;
};

}  // namespace kol::impl
