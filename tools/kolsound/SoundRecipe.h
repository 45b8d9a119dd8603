#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kol::impl {

// Every sound is rendered mono at this rate.
inline constexpr int kSoundSampleRate = 22050;

enum class Waveform { Sine, Square, Triangle, Noise };

// The loudness of a tone over its duration, as a factor of its amplitude: it
// rises from 0 to 1 over the attack, falls to the sustain level over the
// decay, and fades from there to 0 over the release at the tone's end.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.01;

    friend bool operator==(const Envelope&, const Envelope&) = default;
};

// One oscillator sounding for a while. Its pitch glides exponentially from
// frequency to endFrequency; for noise, the frequency is how often a new
// random value is drawn from the generator seeded with noiseSeed.
struct ToneRecipe {
    Waveform wave = Waveform::Sine;
    double start = 0.0;
    double duration = 0.0;
    double frequency = 440.0;
    double endFrequency = 440.0;
    double amplitude = 0.5;
    uint32_t noiseSeed = 1;
    Envelope envelope;

    friend bool operator==(const ToneRecipe&, const ToneRecipe&) = default;
};

// What "xml/sfx" says about the sound's event.
struct SoundEventRecipe {
    // Empty for an effect, "music" for music.
    std::string type;
    bool loop = false;
    // 0 to 1.
    double volume = 1.0;

    friend bool operator==(const SoundEventRecipe&, const SoundEventRecipe&) = default;
};

// A sound: the sum of its tones over a fixed length. A looping sound wraps
// what sounds past its end round to its start, so that the loop has no seam.
struct SoundRecipe {
    double seconds = 0.0;
    std::vector<ToneRecipe> tones;
    SoundEventRecipe event;
    // Further events, beside the recipe's own, that play the same file with
    // the same event values (a cue the game plays under many names).
    std::vector<std::string> sharedEvents;

    int64_t CountFrames() const { return std::llround(seconds * kSoundSampleRate); }
};

}  // namespace kol::impl
