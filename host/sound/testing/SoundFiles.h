#pragma once

#include <cstdint>
#include <vector>

namespace host::sound::testing {

// A sine tone of constant loudness.
struct Tone {
    double seconds = 1.0;
    int sampleRate = 22050;
    int channels = 1;
    int bitsPerSample = 16;
    double frequency = 440.0;
    double amplitude = 0.5;
};

// A PCM WAV file of the tone.
std::vector<uint8_t> MakeWav(const Tone& tone);
// An Ogg Vorbis file of the tone (16-bit samples are implied).
std::vector<uint8_t> MakeOgg(const Tone& tone);

}  // namespace host::sound::testing
