#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ombrion::testing {

// What an audio device wrote to a wave file: its samples as floats, full
// scale 1, the channels of a frame side by side.
struct WaveCapture {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;

    size_t GetFrameCount() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double GetSeconds() const { return sampleRate > 0 ? double(GetFrameCount()) / sampleRate : 0.0; }
};

// Reads a RIFF wave file of 16-bit integer or 32-bit float samples, plain or
// in the extensible layout. A writer still recording has not yet set the
// sizes of its header: a data chunk whose stated size is zero or runs past
// the file's end holds the rest of the file. Throws std::runtime_error, naming
// what is wrong, for anything else.
WaveCapture ParseWave(std::string_view bytes);
WaveCapture ReadWaveFile(const std::string& path);

// The time, in seconds from the start, of the first sample whose magnitude
// reaches the threshold; nothing when none does.
std::optional<double> FindFirstSound(const WaveCapture& capture, float threshold);

// The root mean square of every channel's samples between the two times,
// cut to the capture's length; 0 for an empty span.
double GetLevel(const WaveCapture& capture, double fromSeconds, double toSeconds);

}  // namespace Ombrion::testing
