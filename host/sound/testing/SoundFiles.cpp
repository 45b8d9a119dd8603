/*
 * Builds test sound files from a sine tone. MakeWav writes a PCM WAV with a 44-byte header, and
 * MakeOgg encodes the same tone with libvorbisenc and packs it into Ogg pages. Both take the frame
 * count as the rounded product of seconds and rate, and every channel gets the same sample.
 */
#include "host/sound/testing/SoundFiles.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace host::sound::testing {

namespace {

double ToneSample(const Tone& tone, int64_t frame) {
    // At 440 Hz and 44100 Hz, frame 0 is 0 and frame 25 is almost the full amplitude.
    return tone.amplitude * std::sin(2 * std::numbers::pi * tone.frequency * double(frame) / tone.sampleRate);
}

void PutLittle(std::vector<uint8_t>& bytes, uint32_t value, int size) {
    // The least significant byte goes first: 0x12345678 over four bytes gives 78 56 34 12.
    for (int i = 0; i < size; ++i) {
        bytes.push_back(uint8_t(value >> (8 * i)));
    }
}

void AppendPages(ogg_stream_state& stream, std::vector<uint8_t>& bytes, bool flush) {
    ogg_page page;
    // Flushing forces every pending packet out as a page; pageout returns pages only once enough
    // data has built up.
    while (flush ? ogg_stream_flush(&stream, &page) != 0 : ogg_stream_pageout(&stream, &page) != 0) {
        bytes.insert(bytes.end(), page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    }
}

}  // namespace

std::vector<uint8_t> MakeWav(const Tone& tone) {
    // 0.5 s at 44100 Hz gives 22050 frames.
    const int64_t frames = std::llround(tone.seconds * tone.sampleRate);
    const uint32_t blockAlign = uint32_t(tone.channels * tone.bitsPerSample / 8);
    const uint32_t dataBytes = uint32_t(frames) * blockAlign;
    std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F'};
    // The RIFF size counts everything after its own field: the 36 bytes of the WAVE, fmt and data
    // headers, plus the samples.
    PutLittle(bytes, 36 + dataBytes, 4);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLittle(bytes, 16, 4);
    PutLittle(bytes, 1, 2);
    PutLittle(bytes, uint32_t(tone.channels), 2);
    PutLittle(bytes, uint32_t(tone.sampleRate), 4);
    PutLittle(bytes, uint32_t(tone.sampleRate) * blockAlign, 4);
    PutLittle(bytes, blockAlign, 2);
    PutLittle(bytes, uint32_t(tone.bitsPerSample), 2);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    PutLittle(bytes, dataBytes, 4);
    for (int64_t frame = 0; frame < frames; ++frame) {
        const double value = ToneSample(tone, frame);
        for (int channel = 0; channel < tone.channels; ++channel) {
            if (tone.bitsPerSample == 8) {
                // 8-bit WAV samples are unsigned around 128: 1.0 maps to 255, 0 to 128 and -1.0 to
                // 1.
                bytes.push_back(uint8_t(std::lround(128 + value * 127)));
            } else {
                // 16-bit samples are signed; the casts keep the two's-complement bits, so -1.0 is
                // written as 0x8001.
                PutLittle(bytes, uint32_t(uint16_t(int16_t(std::lround(value * 32767)))), 2);
            }
        }
    }
    return bytes;
}

std::vector<uint8_t> MakeOgg(const Tone& tone) {
    vorbis_info info;
    vorbis_info_init(&info);
    // Uses variable bitrate at quality 0.4, and throws when the encoder refuses the channel count
    // or rate.
    if (vorbis_encode_init_vbr(&info, tone.channels, tone.sampleRate, 0.4f) != 0) {
        throw std::runtime_error("The Vorbis encoder refused the tone.");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<uint8_t> bytes;
    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // The three header packets are flushed onto their own pages before any audio, as Vorbis
    // streams require.
    AppendPages(stream, bytes, true);

    const int64_t frames = std::llround(tone.seconds * tone.sampleRate);
    constexpr int64_t kPiece = 1024;
    for (int64_t start = 0;; start += kPiece) {
        // Feeds 1024 frames at a time: 2500 frames go in as 1024, 1024 and 452, and the next pass,
        // with nothing left, tells the encoder that the stream has ended.
        const int64_t count = std::min(kPiece, frames - start);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            for (int64_t i = 0; i < count; ++i) {
                for (int channel = 0; channel < tone.channels; ++channel) {
                    buffer[channel][i] = float(ToneSample(tone, start + i));
                }
            }
        }
        // Writing 0 frames marks the end of the input; the remaining blocks then drain and the
        // loop stops.
        vorbis_analysis_wrote(&dsp, int(std::max<int64_t>(count, 0)));
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                AppendPages(stream, bytes, false);
            }
        }
        if (count <= 0) {
            break;
        }
    }
    // Flushes the last, partly filled page.
    AppendPages(stream, bytes, true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return bytes;
}

}  // namespace host::sound::testing
