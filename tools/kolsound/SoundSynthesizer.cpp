/*
 * Renders a SoundRecipe into float samples by adding each tone into one shared double mix buffer
 * sized by the recipe's frame count. For each tone, AddTone drives an Oscillator, which uses a
 * NoiseGenerator for noise, a sample at a time, scaled by the tone's amplitude and
 * GetEnvelopeGain, and wraps a looping sound's frames round to the start. MeasureLevels then
 * reports the peak and RMS of finished samples.
 */
#include "tools/kolsound/SoundSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kol::impl {

namespace {

// Marsaglia's xorshift: a seeded, portable source of noise.
class NoiseGenerator {
public:
    explicit NoiseGenerator(uint32_t seed) : state_(seed) {}

    // A value in [-1, 1).
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The top 24 bits scaled by 2^-23 lie in [0, 2), so the result lies in [-1, 1); a shifted
        // state of 2^23 gives 0.
        return double(state_ >> 8) / double(1 << 23) - 1.0;
    }

private:
    uint32_t state_;
};

double GetEnvelopeGain(const Envelope& envelope, double duration, double time) {
    double gain = envelope.sustain;
    if (time < envelope.attack) {
        gain = time / envelope.attack;
    } else if (time < envelope.attack + envelope.decay) {
        gain = 1.0 - (1.0 - envelope.sustain) * (time - envelope.attack) / envelope.decay;
    }
    const double remaining = duration - time;
    if (remaining < envelope.release) {
        gain *= std::max(remaining, 0.0) / envelope.release;
    }
    return gain;
}

// One tone's waveform, a sample at a time; its phase counts cycles in [0, 1).
class Oscillator {
public:
    explicit Oscillator(const ToneRecipe& tone) : wave_(tone.wave), noise_(tone.noiseSeed) {
        noiseValue_ = noise_.Next();
    }

    double Next(double frequency) {
        const double value = GetValue();
        phase_ += frequency / kSoundSampleRate;
        if (phase_ >= 1.0) {
            // floor also handles a step of a whole cycle, as noise at the sample rate takes; noise
            // holds one value per cycle.
            phase_ -= std::floor(phase_);
            noiseValue_ = noise_.Next();
        }
        return value;
    }

private:
    // Each wave starts at 0 (the square at its top) and rises first.
    double GetValue() const {
        switch (wave_) {
            case Waveform::Sine:
                return std::sin(2.0 * std::numbers::pi * phase_);
            case Waveform::Square:
                return phase_ < 0.5 ? 1.0 : -1.0;
            case Waveform::Triangle:
                // Rises from 0 to 1 over the first quarter, falls to -1 at 0.75 and rises back to
                // 0: phase 0.1 gives 0.4, 0.9 gives -0.4.
                return phase_ < 0.25 ? 4.0 * phase_ : phase_ < 0.75 ? 2.0 - 4.0 * phase_ : 4.0 * phase_ - 4.0;
            case Waveform::Noise:
                return noiseValue_;
        }
        return 0.0;
    }

    const Waveform wave_;
    double phase_ = 0.0;
    NoiseGenerator noise_;
    double noiseValue_ = 0.0;
};

void AddTone(const ToneRecipe& tone, bool loop, std::vector<double>& mix) {
    const int64_t frames = int64_t(mix.size());
    // An empty mix would make the looping modulo divide by zero.
    if (frames == 0) {
        return;
    }
    const int64_t first = std::llround(tone.start * kSoundSampleRate);
    const int64_t count = std::llround(tone.duration * kSoundSampleRate);
    // The frequency moves exponentially: from 200 to 800 Hz the glide is 4, so halfway it is 200 *
    // 2 = 400 Hz.
    const double glide = tone.endFrequency / tone.frequency;
    Oscillator oscillator(tone);
    for (int64_t i = 0; i < count; ++i) {
        // A non-looping tone is cut at the end of the mix; a looping one wraps and adds onto the
        // start.
        const int64_t frame = loop ? (first + i) % frames : first + i;
        if (frame >= frames) {
            break;
        }
        const double time = double(i) / kSoundSampleRate;
        const double frequency = tone.frequency * std::pow(glide, time / tone.duration);
        mix[size_t(frame)] +=
            tone.amplitude * GetEnvelopeGain(tone.envelope, tone.duration, time) * oscillator.Next(frequency);
    }
}

}  // namespace

std::vector<float> SynthesizeSound(const SoundRecipe& recipe) {
    // Summed in double and converted to float only at the end; a negative frame count gives no
    // samples.
    std::vector<double> mix(size_t(std::max<int64_t>(recipe.CountFrames(), 0)), 0.0);
    for (const ToneRecipe& tone : recipe.tones) {
        AddTone(tone, recipe.event.loop, mix);
    }
    return std::vector<float>(mix.begin(), mix.end());
}

SignalLevels MeasureLevels(const std::vector<float>& samples) {
    SignalLevels levels;
    double sumOfSquares = 0.0;
    for (const float sample : samples) {
        // Example: samples 0.5 and -0.5 give peak 0.5 and RMS 0.5.
        levels.peak = std::max(levels.peak, double(std::fabs(sample)));
        sumOfSquares += double(sample) * sample;
    }
    if (!samples.empty()) {
        levels.rms = std::sqrt(sumOfSquares / double(samples.size()));
    }
    return levels;
}

}  // namespace kol::impl
