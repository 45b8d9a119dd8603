/*
 * Encodes mono float samples as an Ogg Vorbis file in memory. VorbisEncoder sets up the libvorbis
 * encoder and Ogg stream in its constructor and releases them in its destructor. Encode writes the
 * header packets and feeds samples in chunks, draining finished blocks into packets and full pages
 * into bytes_ after each chunk, then flushes the rest at the end of the stream. EncodeVorbis uses
 * a fresh encoder for each call.
 */
#include "tools/kolsound/VorbisWriter.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>

#include "engine/core/base/Exception.h"

namespace kol::impl {

namespace {

// Any fixed number will do; a varying one would change the bytes.
constexpr int kStreamSerial = 0x4B534E44;
// Vorbis quality from -0.1 to 1: short game sounds need little.
constexpr float kQuality = 0.2f;
// Most frames handed to the analysis buffer at once.
constexpr int kChunkFrames = 4096;

// The libvorbis encoder and the Ogg stream it fills, for one mono file.
class VorbisEncoder {
public:
    explicit VorbisEncoder(int sampleRate) {
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, 1, sampleRate, kQuality) != 0) {
            // The destructor does not run when the constructor throws, so the info is cleared
            // here.
            vorbis_info_clear(&info_);
            ThrowException("The Vorbis encoder refuses the sample rate " + std::to_string(sampleRate) + ".");
        }
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&state_, &info_);
        vorbis_block_init(&state_, &block_);
        // Cleared in reverse order by the destructor.
        ogg_stream_init(&stream_, kStreamSerial);
    }
    ~VorbisEncoder() {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&state_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    std::string Encode(const std::vector<float>& samples) {
        WriteHeaders();
        for (size_t done = 0; done < samples.size();) {
            const size_t count = std::min<size_t>(kChunkFrames, samples.size() - done);
            float** channels = vorbis_analysis_buffer(&state_, int(count));
            // Mono, so only channel 0 is filled.
            std::copy_n(samples.begin() + std::ptrdiff_t(done), count, channels[0]);
            vorbis_analysis_wrote(&state_, int(count));
            TakePackets();
            done += count;
        }
        // Writing zero frames marks the end of the stream, so the last blocks can be taken and the
        // final page flushed.
        vorbis_analysis_wrote(&state_, 0);
        TakePackets();
        TakePages(true);
        return std::move(bytes_);
    }

private:
    // The three header packets end their pages, so that the sound starts on a page of its own.
    void WriteHeaders() {
        ogg_packet identification;
        ogg_packet comment;
        ogg_packet codebooks;
        vorbis_analysis_headerout(&state_, &comment_, &identification, &comment, &codebooks);
        ogg_stream_packetin(&stream_, &identification);
        ogg_stream_packetin(&stream_, &comment);
        ogg_stream_packetin(&stream_, &codebooks);
        TakePages(true);
    }

    void TakePackets() {
        // Each ready block is analysed and handed to bitrate management, which yields its packets;
        // pages that fill go straight to bytes_.
        while (vorbis_analysis_blockout(&state_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&state_, &packet) != 0) {
                ogg_stream_packetin(&stream_, &packet);
                TakePages(false);
            }
        }
    }

    void TakePages(bool flush) {
        ogg_page page;
        // pageout hands over only full pages; flush also forces out a partly filled one.
        while ((flush ? ogg_stream_flush(&stream_, &page) : ogg_stream_pageout(&stream_, &page)) != 0) {
            bytes_.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
            bytes_.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
        }
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state state_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    std::string bytes_;
};

}  // namespace

std::string EncodeVorbis(const std::vector<float>& samples, int sampleRate) {
    return VorbisEncoder(sampleRate).Encode(samples);
}

}  // namespace kol::impl
