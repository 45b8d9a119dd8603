/*
 * Checks that EncodeVorbis output decodes through DecodeSoundFile to mono 16-bit sound at
 * kSoundSampleRate with the same frame count and samples close to the input. It also checks that
 * the same samples always encode to the same bytes.
 */
#include "tools/kolsound/VorbisWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/kolsound/SoundRecipe.h"
#include "tools/kolsound/SoundSynthesizer.h"
#include "tools/kolsound/tests/SoundFileReading.h"

namespace kol::impl {
namespace {

// The frame count is seconds × kSoundSampleRate rounded; sample i is at time i / kSoundSampleRate.
std::vector<float> Sine(double seconds, double frequency, double amplitude) {
    std::vector<float> samples(size_t(std::llround(seconds * kSoundSampleRate)));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            float(amplitude * std::sin(2.0 * std::numbers::pi * frequency * double(i) / kSoundSampleRate));
    }
    return samples;
}

// b must hold at least as many samples as a.
double RmsOfDifference(const std::vector<float>& a, const std::vector<float>& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    }
    return std::sqrt(sum / double(a.size()));
}

TEST(VorbisWriter, TheEnginesDecoderReadsEverySampleBackClosely) {
    const std::vector<float> original = Sine(0.5, 440.0, 0.5);
    const DecodedSound decoded = DecodeSoundFile(EncodeVorbis(original, kSoundSampleRate));

    EXPECT_EQ(decoded.format.channels, 1);
    EXPECT_EQ(decoded.format.sampleRate, kSoundSampleRate);
    EXPECT_EQ(decoded.format.bitsPerSample, 16);
    // Half a second at 22050 Hz is 11025 frames.
    EXPECT_EQ(decoded.declaredFrames, 11025);
    ASSERT_EQ(decoded.samples.size(), original.size());
    EXPECT_NEAR(MeasureLevels(decoded.samples).rms, 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_LT(RmsOfDifference(decoded.samples, original), 0.02);
}

TEST(VorbisWriter, TheSameSamplesGiveTheSameBytes) {
    const std::vector<float> samples = Sine(0.3, 660.0, 0.4);
    const std::string first = EncodeVorbis(samples, kSoundSampleRate);
    // Output starts with an Ogg page's capture pattern.
    EXPECT_EQ(first.substr(0, 4), "OggS");
    EXPECT_TRUE(EncodeVorbis(samples, kSoundSampleRate) == first);
    // Shifting the sine by 1 Hz changes the bytes.
    EXPECT_FALSE(EncodeVorbis(Sine(0.3, 661.0, 0.4), kSoundSampleRate) == first);
}

}  // namespace
}  // namespace kol::impl
