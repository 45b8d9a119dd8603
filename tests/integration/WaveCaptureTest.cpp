/*
 * Checks ParseWave on wave files built byte by byte in memory, and FindFirstSound and GetLevel on
 * a capture filled by hand. Append16 and Append32 write little-endian fields. FormatChunk builds a
 * plain or extensible format body, and WaveFile wraps it and a payload into a whole file. The
 * reading test asks for the same floats in every layout, and the refusing test only asks that
 * std::runtime_error is thrown.
 */
#include "tests/integration/WaveCapture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The reader of the wave files the audio device writes, on files put together byte by byte.
namespace Ombrion::testing {
namespace {

// A marker, not a size: WaveFile then states the payload's own length. It differs from UINT32_MAX,
// which one case uses for a size past the end.
constexpr uint32_t kStatedFromPayload = UINT32_MAX - 1;

// Low byte first, as RIFF stores numbers.
void Append16(std::string& bytes, uint16_t value) {
    bytes += char(value & 0xFF);
    bytes += char(value >> 8);
}

void Append32(std::string& bytes, uint32_t value) {
    Append16(bytes, uint16_t(value & 0xFFFF));
    Append16(bytes, uint16_t(value >> 16));
}

// The stated size stays the unpadded one, and an odd body gets a zero pad byte, as the reader's
// skip expects.
void AppendChunk(std::string& bytes, const std::string& id, const std::string& body) {
    bytes += id;
    Append32(bytes, uint32_t(body.size()));
    bytes += body;
    if (body.size() % 2 == 1) {
        bytes += '\0';
    }
}

// The body is 16 bytes plain and 40 extensible. In the extensible layout the field at offset 0 is
// 0xFFFE, and the encoding moves to offset 24, followed by 14 fixed bytes that the reader ignores.
std::string FormatChunk(uint16_t encoding, uint16_t bits, uint16_t channels, bool extensible) {
    std::string body;
    Append16(body, extensible ? 0xFFFE : encoding);
    Append16(body, channels);
    Append32(body, 44100);
    Append32(body, 44100u * channels * bits / 8);
    // Must equal channels * bits / 8, or ReadFormat throws.
    Append16(body, uint16_t(channels * bits / 8));
    Append16(body, bits);
    if (extensible) {
        Append16(body, 22);    // the size of what follows
        Append16(body, bits);  // valid bits
        Append32(body, 3);     // front left and right
        Append16(body, encoding);
        body += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    return body;
}

std::string Int16Samples(const std::vector<int16_t>& samples) {
    std::string bytes;
    for (const int16_t sample : samples) {
        Append16(bytes, uint16_t(sample));
    }
    return bytes;
}

std::string Float32Samples(const std::vector<float>& samples) {
    std::string bytes;
    for (const float sample : samples) {
        Append32(bytes, std::bit_cast<uint32_t>(sample));
    }
    return bytes;
}

// A RIFF file of a format chunk, an odd-sized chunk the reader skips, and a
// data chunk stating the size given (kStatedFromPayload: the payload's).
std::string WaveFile(const std::string& format, const std::string& payload, uint32_t statedDataBytes) {
    // The data chunk is written by hand, with no pad, so its stated size can differ from the
    // payload.
    std::string chunks;
    AppendChunk(chunks, "fmt ", format);
    AppendChunk(chunks, "LIST", "odd");
    chunks += "data";
    Append32(chunks, statedDataBytes == kStatedFromPayload ? uint32_t(payload.size()) : statedDataBytes);
    chunks += payload;
    std::string file = "RIFF";
    // The RIFF size counts "WAVE" and the chunks but not the first 8 bytes.
    Append32(file, uint32_t(chunks.size() + 4));
    return file + "WAVE" + chunks;
}

struct ReadCase {
    const char* name;
    std::string file;
    int channels;
    std::vector<float> samples;
};

TEST(WaveCapture, ReadsSamplesOfEveryLayoutTheDeviceWrites) {
    // 16384 / 32768 = 0.5 and -32768 / 32768 = -1.
    const std::string int16Stereo = Int16Samples({0, 16384, -32768, 32767});
    const std::vector<float> int16StereoValues = {0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f};
    const std::string floatStereo = Float32Samples({0.25f, -0.5f, 0.125f, 1.0f});
    const std::vector<float> floatStereoValues = {0.25f, -0.5f, 0.125f, 1.0f};
    // In "extensible float, mono", the same 16 bytes read as four one-sample frames. In "a frame
    // cut short", the stated size 0 leaves 18 bytes, which give two whole frames. In "data size
    // shorter than the file", the stated 8 bytes are exactly the four samples, and the "junk"
    // after them is never read.
    const std::vector<ReadCase> cases = {
        {"plain 16-bit", WaveFile(FormatChunk(1, 16, 2, false), int16Stereo, kStatedFromPayload), 2,
         int16StereoValues},
        {"extensible 16-bit", WaveFile(FormatChunk(1, 16, 2, true), int16Stereo, kStatedFromPayload), 2,
         int16StereoValues},
        {"plain float", WaveFile(FormatChunk(3, 32, 2, false), floatStereo, kStatedFromPayload), 2,
         floatStereoValues},
        {"extensible float", WaveFile(FormatChunk(3, 32, 2, true), floatStereo, kStatedFromPayload), 2,
         floatStereoValues},
        {"extensible float, mono", WaveFile(FormatChunk(3, 32, 1, true), floatStereo, kStatedFromPayload), 1,
         floatStereoValues},
        {"data size not yet written", WaveFile(FormatChunk(3, 32, 2, true), floatStereo, 0), 2,
         floatStereoValues},
        {"data size past the end", WaveFile(FormatChunk(3, 32, 2, true), floatStereo, UINT32_MAX), 2,
         floatStereoValues},
        {"a frame cut short", WaveFile(FormatChunk(3, 32, 2, true), floatStereo + "\x01\x02", 0), 2,
         floatStereoValues},
        {"data size shorter than the file", WaveFile(FormatChunk(1, 16, 2, false), int16Stereo + "junk", 8),
         2, int16StereoValues},
    };
    for (const ReadCase& test : cases) {
        SCOPED_TRACE(test.name);
        const WaveCapture capture = ParseWave(test.file);
        EXPECT_EQ(capture.sampleRate, 44100);
        EXPECT_EQ(capture.channels, test.channels);
        EXPECT_EQ(capture.samples, test.samples);
    }
}

TEST(WaveCapture, RefusesWhatItCannotRead) {
    const std::string samples = Int16Samples({1, 2});
    // Built by hand because WaveFile always puts a format chunk first.
    std::string withoutFormat = "RIFF";
    Append32(withoutFormat, 4 + 8 + uint32_t(samples.size()));
    withoutFormat += "WAVE";
    AppendChunk(withoutFormat, "data", samples);
    // "no data chunk" keeps the 12-byte header, the format chunk's 8-byte header and its 16-byte
    // body. "format chunk cut short" keeps only 10 of the body's 16 bytes.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not RIFF", "RIFX" + WaveFile(FormatChunk(1, 16, 1, false), samples, kStatedFromPayload).substr(4)},
        {"8-bit samples", WaveFile(FormatChunk(1, 8, 1, false), samples, kStatedFromPayload)},
        {"24-bit samples", WaveFile(FormatChunk(1, 24, 1, true), samples, kStatedFromPayload)},
        {"no format chunk", withoutFormat},
        {"no data chunk", WaveFile(FormatChunk(1, 16, 1, false), "", 0).substr(0, 12 + 8 + 16)},
        {"format chunk cut short", WaveFile(FormatChunk(1, 16, 1, false), samples, 0).substr(0, 12 + 8 + 10)},
    };
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(ParseWave(file), std::runtime_error);
    }
}

TEST(WaveCapture, FindsTheFirstSoundAndMeasuresLevels) {
    WaveCapture capture;
    capture.sampleRate = 4;
    capture.channels = 2;
    // Two silent frames, then one channel sounding 0.5 and the other -0.5.
    capture.samples = {0.0f, 0.0f, 0.0f, 0.0f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f};

    // Sample 4, the first to reach 0.25, is in frame 2, and 2 / 4 = 0.5 s.
    EXPECT_EQ(FindFirstSound(capture, 0.25f), 0.5);
    EXPECT_EQ(FindFirstSound(capture, 0.75f), std::nullopt);
    EXPECT_DOUBLE_EQ(capture.GetSeconds(), 1.5);
    EXPECT_DOUBLE_EQ(GetLevel(capture, 0.5, 1.5), 0.5);
    // Frames 0 to 3 hold four zeros and four samples of magnitude 0.5: sqrt(4 * 0.25 / 8) = 0.5 /
    // sqrt(2).
    EXPECT_DOUBLE_EQ(GetLevel(capture, 0.0, 1.0), 0.5 / std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(GetLevel(capture, 0.0, 0.5), 0.0);
    EXPECT_DOUBLE_EQ(GetLevel(capture, 1.0, 10.0), 0.5) << "cut to the capture's end";
    // Both times clamp to frame 6, leaving an empty span.
    EXPECT_DOUBLE_EQ(GetLevel(capture, 2.0, 3.0), 0.0) << "past the end";
}

}  // namespace
}  // namespace Ombrion::testing
