/*
 * Writes a test Ogg file. It can hold a Theora picture stream (serial 1), a Vorbis sound stream
 * (serial 2) and a bare text stream (serial 3), each made only when the recipe asks for it. Each
 * writer collects its pages in memory through OggStream and sorts them into three lists. The lists
 * are the pages that begin a stream, the remaining header pages, and the data pages timed by their
 * last granule. WriteTestVideo writes the lists in that order, sorting the data pages stably by
 * time so the streams interleave.
 */
#include "tools/kolvideo/TestVideoWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace kolvideo {

namespace {

// One Ogg page as bytes, with the time at which its last packet ends.
struct Page {
    // Header pages get 0; a negative time marks a page without a granule of its own, which
    // WriteTestVideo fills from the page before.
    double time = 0.0;
    std::vector<unsigned char> bytes;
};

// Copies the header and body bytes, since libogg's page points into the stream's own buffers,
// which later calls reuse.
std::vector<unsigned char> PageBytes(const ogg_page& page) {
    std::vector<unsigned char> bytes(page.header, page.header + page.header_len);
    bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    return bytes;
}

// An Ogg logical stream and the pages it has given so far.
class OggStream {
public:
    // The serial tells the logical streams apart in the multiplexed file.
    explicit OggStream(int serial) { ogg_stream_init(&state_, serial); }
    ~OggStream() { ogg_stream_clear(&state_); }
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // libogg copies the packet's bytes, so the caller's buffer may go once Put returns.
    void Put(ogg_packet& packet) { ogg_stream_packetin(&state_, &packet); }

    // Every page ready (all of them when flushing), timed by granuleTime.
    template <typename GranuleTime>
    void TakePages(bool flush, std::vector<Page>& pages, const GranuleTime& granuleTime) {
        ogg_page page;
        // A flush forces out every buffered packet, even on a short page; pageout returns only
        // pages libogg considers full.
        while ((flush ? ogg_stream_flush(&state_, &page) : ogg_stream_pageout(&state_, &page)) != 0) {
            pages.push_back({granuleTime(ogg_page_granulepos(&page)), PageBytes(page)});
        }
    }

private:
    ogg_stream_state state_{};
};

// Used for header pages, which go into lists that are never sorted by time.
double NoTime(ogg_int64_t /*granule*/) {
    return 0.0;
}

// Theora frames are whole 16-pixel blocks: a 100-pixel picture at offset 5 needs 105, rounded to
// 112.
int RoundUpTo16(int value) {
    return (value + 15) / 16 * 16;
}

// Any value other than 444 or 422 falls back to 4:2:0.
th_pixel_fmt PixelFormat(int chroma) {
    return chroma == 444 ? TH_PF_444 : chroma == 422 ? TH_PF_422 : TH_PF_420;
}

class PictureEncoder {
public:
    explicit PictureEncoder(const TestVideoRecipe& recipe) : recipe_(recipe), stream_(1) {
        th_info info;
        th_info_init(&info);
        // The frame covers the picture and its offset, so the picture sits at (pictureX, pictureY)
        // inside it.
        info.frame_width = uint32_t(RoundUpTo16(recipe.pictureX + recipe.pictureWidth));
        info.frame_height = uint32_t(RoundUpTo16(recipe.pictureY + recipe.pictureHeight));
        info.pic_width = uint32_t(recipe.pictureWidth);
        info.pic_height = uint32_t(recipe.pictureHeight);
        info.pic_x = uint32_t(recipe.pictureX);
        info.pic_y = uint32_t(recipe.pictureY);
        info.fps_numerator = uint32_t(recipe.framesPerSecond);
        info.fps_denominator = 1;
        info.aspect_numerator = 1;
        info.aspect_denominator = 1;
        info.colorspace = TH_CS_UNSPECIFIED;
        info.pixel_fmt = PixelFormat(recipe.chroma);
        // 63 is the top of Theora's 0 to 63 quality scale.
        info.quality = 63;
        encoder_ = th_encode_alloc(&info);
        // Read before th_info_clear so the rounded sizes outlive the info struct.
        frameWidth_ = int(info.frame_width);
        frameHeight_ = int(info.frame_height);
        th_info_clear(&info);
        // The throw comes after th_info_clear, so the info is released even when the encoder is
        // refused.
        if (encoder_ == nullptr) {
            throw std::runtime_error("The picture encoder refuses the recipe.");
        }
    }
    ~PictureEncoder() { th_encode_free(encoder_); }
    PictureEncoder(const PictureEncoder&) = delete;
    PictureEncoder& operator=(const PictureEncoder&) = delete;

    // The first header alone on the stream's first page, then the others.
    void WriteHeaders(std::vector<Page>& firstPages, std::vector<Page>& headerPages) {
        th_comment comment;
        th_comment_init(&comment);
        ogg_packet packet;
        bool first = true;
        // The first header is flushed at once so it sits alone on the beginning-of-stream page.
        // The remaining headers are flushed together after the loop.
        while (th_encode_flushheader(encoder_, &comment, &packet) > 0) {
            stream_.Put(packet);
            if (first) {
                stream_.TakePages(true, firstPages, NoTime);
                first = false;
            }
        }
        th_comment_clear(&comment);
        stream_.TakePages(true, headerPages, NoTime);
    }

    // One page per frame.
    void WriteFrames(std::vector<Page>& pages) {
        // 4:4:4 keeps full chroma, 4:2:2 halves the width, and 4:2:0 halves both: a 320×240 frame
        // at 420 has 160×120 chroma planes.
        const int chromaWidth = recipe_.chroma == 444 ? frameWidth_ : frameWidth_ / 2;
        const int chromaHeight = recipe_.chroma == 420 ? frameHeight_ / 2 : frameHeight_;
        std::vector<unsigned char> luma(size_t(frameWidth_) * size_t(frameHeight_));
        std::vector<unsigned char> cb(size_t(chromaWidth) * size_t(chromaHeight));
        std::vector<unsigned char> cr(cb.size());
        // Each plane is width, height, stride in bytes and data, with rows packed so stride equals
        // width.
        th_ycbcr_buffer buffer = {{frameWidth_, frameHeight_, frameWidth_, luma.data()},
                                  {chromaWidth, chromaHeight, chromaWidth, cb.data()},
                                  {chromaWidth, chromaHeight, chromaWidth, cr.data()}};
        const auto granuleTime = [this](ogg_int64_t granule) { return th_granule_time(encoder_, granule); };
        for (int frame = 0; frame < recipe_.frames; ++frame) {
            // The colours repeat in order: with two colours, even frames take the first.
            const FlatColour& colour = recipe_.colours[size_t(frame) % recipe_.colours.size()];
            std::fill(luma.begin(), luma.end(), colour.y);
            std::fill(cb.begin(), cb.end(), colour.cb);
            std::fill(cr.begin(), cr.end(), colour.cr);
            if (th_encode_ycbcr_in(encoder_, buffer) != 0) {
                throw std::runtime_error("The picture encoder refuses a frame.");
            }
            ogg_packet packet;
            // The second argument is true for the last frame, so the encoder can end the stream
            // with that packet.
            while (th_encode_packetout(encoder_, frame + 1 == recipe_.frames, &packet) > 0) {
                stream_.Put(packet);
            }
            // Flushing after every frame gives each frame its own page and time, so the sort can
            // interleave it with sound.
            stream_.TakePages(true, pages, granuleTime);
        }
    }

private:
    // A reference, so the recipe must outlive the encoder, as it does in WriteTestVideo.
    const TestVideoRecipe& recipe_;
    OggStream stream_;
    th_enc_ctx* encoder_ = nullptr;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
};

class SoundEncoder {
public:
    explicit SoundEncoder(const TestVideoRecipe& recipe) : recipe_(recipe), stream_(2) {
        vorbis_info_init(&info_);
        // VBR quality 0.3 on libvorbis's −0.1 to 1 scale. On failure the info is cleared here,
        // since a throwing constructor does not run the destructor.
        if (vorbis_encode_init_vbr(&info_, recipe.channels, recipe.rate, 0.3f) != 0) {
            vorbis_info_clear(&info_);
            throw std::runtime_error("The sound encoder refuses the recipe.");
        }
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&state_, &info_);
        vorbis_block_init(&state_, &block_);
    }
    ~SoundEncoder() {
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&state_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    SoundEncoder(const SoundEncoder&) = delete;
    SoundEncoder& operator=(const SoundEncoder&) = delete;

    void WriteHeaders(std::vector<Page>& firstPages, std::vector<Page>& headerPages) {
        ogg_packet identification;
        ogg_packet comment;
        ogg_packet codebooks;
        // Vorbis has three headers: identification, comment and codebooks.
        vorbis_analysis_headerout(&state_, &comment_, &identification, &comment, &codebooks);
        // A copy, so the rate can be changed without writing into libvorbis's packet buffer.
        std::vector<unsigned char> patched(identification.packet,
                                           identification.packet + identification.bytes);
        if (recipe_.declaredRate != 0) {
            // The rate is the little-endian 32-bit field after the type, the name,
            // the version and the channel count.
            for (int i = 0; i < 4; ++i) {
                // Byte 0 is the type, 1 to 6 the name, 7 to 10 the version and 11 the channel
                // count, so the rate sits at bytes 12 to 15.
                patched[size_t(12 + i)] =
                    static_cast<unsigned char>(uint32_t(recipe_.declaredRate) >> (8 * i));
            }
            identification.packet = patched.data();
        }
        stream_.Put(identification);
        // The identification header alone forms the stream's first page; the other two headers
        // follow on their own pages.
        stream_.TakePages(true, firstPages, NoTime);
        stream_.Put(comment);
        stream_.Put(codebooks);
        stream_.TakePages(true, headerPages, NoTime);
    }

    void WriteSamples(std::vector<Page>& pages) {
        constexpr int kChunk = 1024;
        // Two seconds at 44100 Hz give 88200 samples: 86 chunks of 1024 and a last chunk of 136.
        const auto total = int64_t(std::llround(recipe_.soundSeconds * recipe_.rate));
        const auto toneEnd = int64_t(std::llround(recipe_.toneSeconds * recipe_.rate));
        for (int64_t written = 0; written < total;) {
            const int count = int(std::min<int64_t>(kChunk, total - written));
            float** channels = vorbis_analysis_buffer(&state_, count);
            for (int i = 0; i < count; ++i) {
                const int64_t sample = written + i;
                // The phase comes from the absolute sample index, so the 440 Hz tone runs on
                // unbroken across chunks.
                const double phase = 2.0 * std::numbers::pi * 440.0 * double(sample) / recipe_.rate;
                const float value = sample < toneEnd ? float(0.5 * std::sin(phase)) : 0.0f;
                // Every channel gets the same value.
                for (int channel = 0; channel < recipe_.channels; ++channel) {
                    channels[channel][i] = value;
                }
            }
            vorbis_analysis_wrote(&state_, count);
            TakePackets(false, pages);
            written += count;
        }
        // Writing 0 samples tells libvorbis the input is over, so the remaining blocks come out
        // and the stream ends.
        vorbis_analysis_wrote(&state_, 0);
        TakePackets(true, pages);
    }

private:
    void TakePackets(bool last, std::vector<Page>& pages) {
        // A Vorbis granule counts samples, so a granule of 44100 at 44100 Hz is 1 s.
        const auto granuleTime = [this](ogg_int64_t granule) { return double(granule) / recipe_.rate; };
        while (vorbis_analysis_blockout(&state_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&state_, &packet) != 0) {
                stream_.Put(packet);
                // While encoding, only full pages come out; the last call flushes the rest.
                stream_.TakePages(false, pages, granuleTime);
            }
        }
        if (last) {
            stream_.TakePages(true, pages, granuleTime);
        }
    }

    const TestVideoRecipe& recipe_;
    OggStream stream_;
    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state state_{};
    vorbis_block block_{};
};

// A stream of another kind: one header packet and one text packet.
void WriteTextStream(std::vector<Page>& firstPages, std::vector<Page>& pages) {
    // Its first packet is marked beginning of stream, and its page joins the other streams' first
    // pages.
    OggStream stream(3);
    std::string header = "text stream";
    std::string text = "hello";
    ogg_packet packet{};
    packet.packet = reinterpret_cast<unsigned char*>(header.data());
    packet.bytes = long(header.size());
    packet.b_o_s = 1;
    stream.Put(packet);
    stream.TakePages(true, firstPages, NoTime);
    // Clears the header packet's flags and fields before filling the text packet.
    packet = {};
    packet.packet = reinterpret_cast<unsigned char*>(text.data());
    packet.bytes = long(text.size());
    packet.e_o_s = 1;
    packet.granulepos = 0;
    packet.packetno = 1;
    stream.Put(packet);
    // NoTime gives this page time 0, so the sort puts it before any picture or sound page with a
    // later time.
    stream.TakePages(true, pages, NoTime);
}

// Write errors are not checked here; WriteTestVideo checks the stream state after closing.
void WritePages(std::ofstream& file, const std::vector<Page>& pages) {
    for (const Page& page : pages) {
        file.write(reinterpret_cast<const char*>(page.bytes.data()), std::streamsize(page.bytes.size()));
    }
}

}  // namespace

// Picture, sound and text are built in that order, so their first pages, and pages with equal
// times, keep that order.
void WriteTestVideo(const TestVideoRecipe& recipe) {
    std::vector<Page> firstPages;
    std::vector<Page> headerPages;
    std::vector<Page> dataPages;
    if (recipe.frames > 0) {
        PictureEncoder pictures(recipe);
        pictures.WriteHeaders(firstPages, headerPages);
        pictures.WriteFrames(dataPages);
    }
    if (recipe.soundSeconds > 0.0) {
        SoundEncoder sound(recipe);
        sound.WriteHeaders(firstPages, headerPages);
        sound.WriteSamples(dataPages);
    }
    if (recipe.textStream) {
        WriteTextStream(firstPages, dataPages);
    }
    // Pages without a time of their own (granule -1) keep their place after the
    // page before them.
    for (size_t i = 1; i < dataPages.size(); ++i) {
        // Index 0 is left as it is, since no page comes before it.
        if (dataPages[i].time < 0.0) {
            dataPages[i].time = dataPages[i - 1].time;
        }
    }
    // A stable sort keeps each stream's pages in order among equal times.
    std::stable_sort(dataPages.begin(), dataPages.end(),
                     [](const Page& a, const Page& b) { return a.time < b.time; });

    // Truncates any existing file at the output path.
    std::ofstream file(recipe.output, std::ios::binary | std::ios::trunc);
    WritePages(file, firstPages);
    WritePages(file, headerPages);
    WritePages(file, dataPages);
    file.close();
    // The stream's failure state persists, so this one check after closing also catches an open or
    // write that failed earlier.
    if (!file) {
        throw std::runtime_error("Cannot write \"" + recipe.output + "\".");
    }
}

}  // namespace kolvideo
