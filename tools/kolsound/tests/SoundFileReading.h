/*
 * Decodes a built sound file from memory with the engine's decoder, for tests to compare its
 * format, length and samples with the recipe.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/sound/Decoder.h"
#include "host/sound/testing/MemoryFiles.h"

namespace kol::impl {

// A sound file as the engine's decoder reads it.
struct DecodedSound {
    host::sound::PcmFormat format;
    // Stays -1 when no decoder opened the bytes.
    int64_t declaredFrames = -1;
    // Every sample, scaled to [-1, 1).
    std::vector<float> samples;
};

inline DecodedSound DecodeSoundFile(const std::string& bytes) {
    const auto reader = MakeRef<host::sound::testing::MemoryFileReader>(
        "sound.ogg", std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const std::unique_ptr<host::sound::Decoder> decoder = host::sound::OpenDecoder(reader);
    // A failed open is recorded but the test goes on, returning an empty sound whose checks then
    // fail.
    EXPECT_NE(decoder, nullptr);
    DecodedSound sound;
    if (decoder == nullptr) {
        return sound;
    }
    sound.format = decoder->GetFormat();
    sound.declaredFrames = decoder->GetLengthFrames();
    std::vector<int16_t> buffer(4096);
    while (const size_t bytesRead = decoder->Read(buffer.data(), buffer.size() * sizeof(int16_t))) {
        for (size_t i = 0; i < bytesRead / sizeof(int16_t); ++i) {
            // Divided by 32768, so -32768 maps to -1 and 32767 to just below 1.
            sound.samples.push_back(float(buffer[i]) / 32768.0f);
        }
    }
    return sound;
}

}  // namespace kol::impl
