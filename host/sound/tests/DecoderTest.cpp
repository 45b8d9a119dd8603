/*
 * Tests the decoders that OpenDecoder picks for in-memory WAV and Ogg Vorbis files. Each test
 * builds a file with MakeWav or MakeOgg, optionally damages its bytes, and opens it through a
 * MemoryFileReader. It then checks the reported format and length against the bytes that Read
 * returns, or expects no decoder at all.
 */
#include "host/sound/Decoder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/sound/testing/MemoryFiles.h"
#include "host/sound/testing/SoundFiles.h"

namespace host::sound {
namespace {

using testing::MakeOgg;
using testing::MakeWav;
using testing::MemoryFileReader;
using testing::Tone;

std::unique_ptr<Decoder> Open(std::vector<uint8_t> bytes) {
    // The reader's name is arbitrary; only the bytes are decoded.
    return OpenDecoder(kol::MakeRef<MemoryFileReader>("file", std::move(bytes)));
}

size_t DecodeAll(Decoder& decoder) {
    std::vector<uint8_t> buffer(4096);
    size_t total = 0;
    // Reads until Read returns 0, which ends the loop.
    while (size_t arrived = decoder.Read(buffer.data(), buffer.size())) {
        total += arrived;
    }
    return total;
}

// Writes in host order, which matches the little-endian WAV fields on the hosts these tests run
// on.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}
void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    std::memcpy(bytes.data() + at, &value, 2);
}

// 0.5 s at 8000 Hz is 4000 frames. Stereo 16-bit decodes to 4000 × 2 × 2 = 16000 bytes.
TEST(DecoderTest, WavFormatsDecodeEveryFrame) {
    for (int channels : {1, 2}) {
        for (int bits : {8, 16}) {
            SCOPED_TRACE(std::to_string(channels) + " channels, " + std::to_string(bits) + " bits");
            auto decoder = Open(
                MakeWav({.seconds = 0.5, .sampleRate = 8000, .channels = channels, .bitsPerSample = bits}));
            ASSERT_NE(decoder, nullptr);
            EXPECT_EQ(decoder->GetFormat().channels, channels);
            EXPECT_EQ(decoder->GetFormat().bitsPerSample, bits);
            EXPECT_EQ(decoder->GetLengthFrames(), 4000);
            EXPECT_EQ(DecodeAll(*decoder), size_t(4000 * channels * bits / 8));
            // After Rewind, the second pass must yield the same byte count as the first.
            ASSERT_TRUE(decoder->Rewind());
            EXPECT_EQ(DecodeAll(*decoder), size_t(4000 * channels * bits / 8));
        }
    }
}

// Offsets into the header MakeWav writes: fmt body at 20, data size at 40.
TEST(DecoderTest, WavHeadersThatDoNotCheckOutMakeNoDecoder) {
    const std::vector<uint8_t> good = MakeWav({.seconds = 0.1, .sampleRate = 8000});
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    // The offsets follow the layout above: format tag at 20, channels at 22, rate at 24, block
    // size at 32, bits at 34, fmt size at 16, data id at 36.
    const Case cases[] = {
        {"not RIFF", [](auto& b) { b[0] = 'X'; }},
        {"compressed", [](auto& b) { Put16(b, 20, 2); }},
        {"three channels", [](auto& b) { Put16(b, 22, 3); }},
        {"24 bits", [](auto& b) { Put16(b, 34, 24); }},
        {"rate 0", [](auto& b) { Put32(b, 24, 0); }},
        {"rate too high", [](auto& b) { Put32(b, 24, 10'000'000); }},
        {"block size wrong", [](auto& b) { Put16(b, 32, 7); }},
        {"format chunk too short", [](auto& b) { Put32(b, 16, 8); }},
        {"no data chunk", [](auto& b) { b[36] = 'x'; }},
        {"cut inside the header", [](auto& b) { b.resize(30); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case damages its own copy, so each has only one thing wrong.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        EXPECT_EQ(Open(bytes), nullptr);
    }
}

TEST(DecoderTest, WavDataSizeIsTrustedOnlyAsFarAsTheFileGoes) {
    std::vector<uint8_t> bytes = MakeWav({.seconds = 0.1, .sampleRate = 8000});
    // The claimed data size is far beyond the file. The decoder must take the length from the 1601
    // bytes actually present: 1601 / 2 gives 800 whole mono 16-bit frames, or 1600 bytes.
    Put32(bytes, 40, 0xFFFFFFF0u);
    bytes.push_back(0);  // half a frame
    auto decoder = Open(bytes);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->GetLengthFrames(), 800);
    EXPECT_EQ(DecodeAll(*decoder), 1600u);
}

TEST(DecoderTest, OggVorbisDecodesItsLength) {
    for (int channels : {1, 2}) {
        auto decoder = Open(MakeOgg({.seconds = 1.5, .sampleRate = 22050, .channels = channels}));
        ASSERT_NE(decoder, nullptr);
        EXPECT_EQ(decoder->GetFormat().channels, channels);
        // 1.5 s × 22050 Hz is 33075 frames. Each decodes to 2 bytes per channel.
        EXPECT_EQ(decoder->GetLengthFrames(), 33075);
        EXPECT_EQ(DecodeAll(*decoder), size_t(33075 * 2 * channels));
    }
}

TEST(DecoderTest, DamagedOrUnknownFilesMakeNoDecoder) {
    std::vector<uint8_t> ogg = MakeOgg({.seconds = 0.2});
    // 60 bytes of a valid Ogg stream are not enough to open it.
    ogg.resize(60);
    EXPECT_EQ(Open(ogg), nullptr);
    EXPECT_EQ(Open({'M', 'T', 'h', 'd', 0, 0}), nullptr);
    // The other two cases are bytes of an unknown format and an empty file.
    EXPECT_EQ(Open({}), nullptr);
}

}  // namespace
}  // namespace host::sound
