/*
 * Tests SynthesizeSound by measuring the samples it returns rather than comparing them with stored
 * output. Loudness comes from MeasureLevels, pitch from sign changes counted between samples, and
 * noise from counted value changes and repeat runs. Envelope gain is read off a square wave,
 * overlapping tones are checked to add, and a looping sound is checked to wrap. The helpers build
 * one-tone recipes with a flat envelope, so the wave shape is measured with constant gain.
 */
#include "tools/kolsound/SoundSynthesizer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kol::impl {
namespace {

// No attack, decay or release and a sustain of 1, so the gain is 1 for the tone's whole length.
constexpr Envelope kFlat{0.0, 0.0, 1.0, 0.0};

// Defaults to a one-second sound that does not loop.
SoundRecipe OneTone(const ToneRecipe& tone, double seconds = 1.0, bool loop = false) {
    SoundRecipe recipe;
    recipe.seconds = seconds;
    recipe.event.loop = loop;
    recipe.tones.push_back(tone);
    return recipe;
}

// Starts at 0, lasts 1 s, keeps one frequency with no glide, and uses noise seed 1.
ToneRecipe FlatTone(Waveform wave, double frequency, double amplitude) {
    return {wave, 0.0, 1.0, frequency, frequency, amplitude, 1, kFlat};
}

// Rounds to the nearest frame, so FrameAt(0.1) is frame 2205 at 22050 Hz.
size_t FrameAt(double seconds) {
    return size_t(std::llround(seconds * kSoundSampleRate));
}

// Sign changes from one sample to the next, in [begin, end).
int CountSignChanges(const std::vector<float>& samples, size_t begin, size_t end) {
    int changes = 0;
    for (size_t i = begin + 1; i < end; ++i) {
        // Zero counts as non-negative, so only a move across zero into or out of the negatives is
        // counted.
        changes += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f) ? 1 : 0;
    }
    return changes;
}

// Counts every pair of neighbouring samples that differ, over the whole vector.
int CountValueChanges(const std::vector<float>& samples) {
    int changes = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        changes += samples[i] != samples[i - 1] ? 1 : 0;
    }
    return changes;
}

TEST(SoundSynthesizer, EachWaveHasItsLoudnessAndPitch) {
    const struct {
        Waveform wave;
        // Full-scale RMS is 1/√2 for a sine, 1 for a square and 1/√3 for a triangle; the tone's
        // amplitude 0.5 halves each.
        double rmsOfFullScale;
    } waves[] = {
        {Waveform::Sine, 1.0 / std::sqrt(2.0)},
        {Waveform::Square, 1.0},
        {Waveform::Triangle, 1.0 / std::sqrt(3.0)},
    };
    for (const auto& item : waves) {
        SCOPED_TRACE(int(item.wave));
        // 100 samples a cycle, so that the peaks fall on samples.
        const std::vector<float> samples = SynthesizeSound(OneTone(FlatTone(item.wave, 220.5, 0.5)));
        // One second of sound at kSoundSampleRate frames, which 220.5 Hz × 100 samples a cycle
        // makes 22050.
        ASSERT_EQ(samples.size(), size_t(kSoundSampleRate));
        const SignalLevels levels = MeasureLevels(samples);
        EXPECT_NEAR(levels.rms, 0.5 * item.rmsOfFullScale, 0.005);
        EXPECT_NEAR(levels.peak, 0.5, 0.001);
        // Two sign changes a cycle.
        EXPECT_NEAR(CountSignChanges(samples, 0, samples.size()), 441, 2);
    }
}

// Noise holds each value for one cycle of its frequency: uniform values in
// [-1, 1) times the amplitude.
TEST(SoundSynthesizer, NoiseDrawsANewValueEveryCycle) {
    // 3000 Hz over one second draws 3000 values. Uniform values of amplitude 0.6 have RMS 0.6/√3 ≈
    // 0.346, and they stay just below 0.6.
    const std::vector<float> samples = SynthesizeSound(OneTone(FlatTone(Waveform::Noise, 3000.0, 0.6)));
    EXPECT_NEAR(CountValueChanges(samples), 3000, 3);
    const SignalLevels levels = MeasureLevels(samples);
    EXPECT_NEAR(levels.rms, 0.6 / std::sqrt(3.0), 0.02);
    EXPECT_LE(levels.peak, 0.6);
    EXPECT_GT(levels.peak, 0.59);
}

TEST(SoundSynthesizer, NoiseFollowsItsSeed) {
    ToneRecipe tone = FlatTone(Waveform::Noise, 8000.0, 0.5);
    const std::vector<float> first = SynthesizeSound(OneTone(tone));
    // The same seed reproduces the samples exactly, and another seed changes them.
    EXPECT_EQ(SynthesizeSound(OneTone(tone)), first);
    tone.noiseSeed = 2;
    EXPECT_NE(SynthesizeSound(OneTone(tone)), first);
}

// An exponential glide from 200 Hz to 800 Hz over a second runs at 200 * 4^t Hz,
// so the first tenth of a second holds 21.5 cycles and the last 74.7.
TEST(SoundSynthesizer, PitchGlidesExponentiallyFromStartToEnd) {
    ToneRecipe tone = FlatTone(Waveform::Sine, 200.0, 0.5);
    tone.endFrequency = 800.0;
    const std::vector<float> samples = SynthesizeSound(OneTone(tone));
    // Two sign changes a cycle turn 21.5 cycles into about 43 and 74.7 cycles into about 149.
    EXPECT_NEAR(CountSignChanges(samples, 0, FrameAt(0.1)), 43, 2);
    EXPECT_NEAR(CountSignChanges(samples, FrameAt(0.9), samples.size()), 149, 2);
}

// A square wave of amplitude 1 shows the envelope's gain as its magnitude.
TEST(SoundSynthesizer, TheEnvelopeRisesFallsToTheSustainAndFadesOut) {
    ToneRecipe tone = FlatTone(Waveform::Square, 100.0, 1.0);
    // Attack 0.1 climbs linearly from 0 to 1, and decay 0.1 falls to 0.5 by 0.2 s. The sustain
    // holds 0.5 until release starts at 1.0 − 0.2 = 0.8 s, then the gain falls to 0 at 1.0 s.
    // Halfway through the release, at 0.9 s, it is 0.25.
    tone.envelope = {0.1, 0.1, 0.5, 0.2};
    const std::vector<float> samples = SynthesizeSound(OneTone(tone));
    const struct {
        double time;
        double gain;
    } points[] = {
        {0.0, 0.0}, {0.05, 0.5}, {0.1, 1.0}, {0.15, 0.75}, {0.2, 0.5}, {0.5, 0.5}, {0.8, 0.5}, {0.9, 0.25},
    };
    for (const auto& point : points) {
        SCOPED_TRACE(point.time);
        EXPECT_NEAR(std::fabs(samples[FrameAt(point.time)]), point.gain, 0.001);
    }
    EXPECT_LT(std::fabs(samples.back()), 0.001);
}

TEST(SoundSynthesizer, TonesSoundOnlyInTheirTimeAndAddUp) {
    // The first tone covers 0.2 to 0.5 s at 0.25, the second 0.4 to 0.7 s at 0.5. Their starts are
    // 20 whole cycles of 100 Hz apart, so both waves have the same sign. The 0.0025 s offsets land
    // a quarter cycle into each, away from the square's edges. So 0.4525 reads 0.25 + 0.5 = 0.75.
    SoundRecipe recipe = OneTone({Waveform::Square, 0.2, 0.3, 100.0, 100.0, 0.25, 1, kFlat});
    recipe.tones.push_back({Waveform::Square, 0.4, 0.3, 100.0, 100.0, 0.5, 1, kFlat});
    const std::vector<float> samples = SynthesizeSound(recipe);
    const struct {
        double time;
        double magnitude;
    } points[] = {{0.1, 0.0}, {0.3025, 0.25}, {0.4525, 0.75}, {0.6025, 0.5}, {0.8, 0.0}};
    for (const auto& point : points) {
        SCOPED_TRACE(point.time);
        EXPECT_FLOAT_EQ(std::fabs(samples[FrameAt(point.time)]), float(point.magnitude));
    }
}

TEST(SoundSynthesizer, ALoopWrapsATonesTailRoundToItsStart) {
    // The tone runs from 0.8 to 1.2 s in a one-second sound. Looped, its last 0.2 s sound from 0
    // to 0.2; cut, they are dropped. The 0.9 s sample matches in both.
    const ToneRecipe tone{Waveform::Square, 0.8, 0.4, 100.0, 100.0, 0.5, 1, kFlat};
    const std::vector<float> looped = SynthesizeSound(OneTone(tone, 1.0, true));
    const std::vector<float> cut = SynthesizeSound(OneTone(tone, 1.0, false));
    ASSERT_EQ(looped.size(), cut.size());
    EXPECT_FLOAT_EQ(std::fabs(looped[FrameAt(0.1)]), 0.5f);
    EXPECT_FLOAT_EQ(cut[FrameAt(0.1)], 0.0f);
    EXPECT_FLOAT_EQ(looped[FrameAt(0.3)], 0.0f);
    EXPECT_EQ(looped[FrameAt(0.9)], cut[FrameAt(0.9)]);
}

}  // namespace
}  // namespace kol::impl
