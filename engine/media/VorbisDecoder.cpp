/*
 * Decodes one Vorbis stream packet by packet into a buffer of one second of interleaved 16-bit
 * samples. DecodeHeaderPacket takes the three headers: the first fixes channels and rate, which
 * are checked against the limits, and the third starts synthesis and sizes the buffer.
 * DecodeDataPacket then feeds each audio packet to synthesis, and MoveSamples drains the waiting
 * frames into the buffer until it is full. The granule position it keeps gives GetTime.
 */
#include "engine/media/VorbisDecoder.h"

#include <algorithm>
#include <cmath>

namespace kol::impl {

namespace {

constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
constexpr int kMaxChannels = 2;

}  // namespace

int16_t ToSample16(float sample) {
    // Scaled, rounded half up and clamped in double before the cast: 0.5 gives floor(16384.0) =
    // 16384, and 1.5 gives 49151 before it clamps to 32767.
    const double value = std::floor(double(sample) * 32767.0 + 0.5);
    return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
}

VorbisDecoder::VorbisDecoder(int serial) : BasicDecoder(serial) {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
}

VorbisDecoder::~VorbisDecoder() {
    ClearRecords();
}

void VorbisDecoder::ClearRecords() {
    // Block and synthesis state exist only after the third header, so they are cleared only then.
    if (synthesisStarted_) {
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&synthesis_);
        synthesisStarted_ = false;
    }
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
}

double VorbisDecoder::GetTime() const {
    // For example, granule 24000 at 48000 Hz is 0.5 s; before the first header the rate is 0 and
    // so is the time.
    return info_.rate > 0 ? double(granulePosition_) / double(info_.rate) : 0.0;
}

void VorbisDecoder::ResetStream() {
    // Headers and synthesis stay; only the buffer fill and the position restart.
    fill_ = 0;
    granulePosition_ = 0;
}

void VorbisDecoder::Init() {
    ResetStream();
    ClearRecords();
    // The records are cleared and made again so that headerin starts from a fresh identification
    // header.
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
    headersTaken_ = 0;
}

bool VorbisDecoder::DecodeHeaderPacket(ogg_packet& packet) {
    if (refused_ || vorbis_synthesis_headerin(&info_, &comment_, &packet) != 0) {
        return false;
    }
    // The first header gives the format: refuse it before the buffer is made.
    if (info_.channels < 1 || info_.channels > kMaxChannels || info_.rate < kMinRate ||
        info_.rate > kMaxRate) {
        refused_ = true;
        return false;
    }
    if (++headersTaken_ < 3) {
        return true;
    }
    if (vorbis_synthesis_init(&synthesis_, &info_) != 0) {
        refused_ = true;
        headersTaken_ = 0;
        return false;
    }
    vorbis_block_init(&synthesis_, &block_);
    synthesisStarted_ = true;
    // One second of values, for example 2 × 44100 = 88200.
    buffer_.assign(size_t(info_.channels) * size_t(info_.rate), 0);
    fill_ = 0;
    return true;
}

bool VorbisDecoder::DecodeDataPacket(ogg_packet& packet) {
    if (vorbis_synthesis(&block_, &packet) != 0) {
        return false;
    }
    return vorbis_synthesis_blockin(&synthesis_, &block_) == 0;
}

bool VorbisDecoder::MoveSamples() {
    float** pcm = nullptr;
    const int waiting = vorbis_synthesis_pcmout(&synthesis_, &pcm);
    if (waiting <= 0) {
        return false;
    }
    const size_t channels = size_t(info_.channels);
    // Limited to whole frames that fit: a fill of 88000 of 88200 in stereo leaves room for 100
    // frames, even if 1024 are waiting.
    const int frames = int(std::min(size_t(waiting), (buffer_.size() - fill_) / channels));
    int16_t* out = buffer_.data() + fill_;
    for (int i = 0; i < frames; ++i) {
        for (size_t channel = 0; channel < channels; ++channel) {
            *out++ = ToSample16(pcm[channel][i]);
        }
    }
    fill_ += size_t(frames) * channels;
    // Only the copied frames are consumed; the rest stay waiting for the next call.
    vorbis_synthesis_read(&synthesis_, frames);
    if (synthesis_.granulepos >= 0) {
        // The synthesis position counts every decoded frame, so frames still waiting are taken
        // off: 5000 − (1024 − 100) = 4076.
        granulePosition_ = synthesis_.granulepos - (waiting - frames);
    } else {
        granulePosition_ += frames;
    }
    return true;
}

}  // namespace kol::impl
