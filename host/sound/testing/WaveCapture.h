#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host::sound::testing {

// What the output device played, read back from OpenAL Soft's wave writer.
// OpenAL Soft reads its configuration once per process, so the output is
// chosen before the first sound: SelectWaveOutput writes a configuration that
// sends 16-bit stereo at 44100 Hz, without limiter or dither, to a file of
// this process, and points ALSOFT_CONF at it. The file is complete once the
// device has closed (every engine and sound dropped); while the device plays,
// the samples it has written so far can be read.
class WaveCapture {
public:
    static constexpr int kSampleRate = 44100;

    static void SelectWaveOutput();
    // The samples of the last closed device, left and right added.
    static WaveCapture Read();
    // The samples written so far by the open device, or by the last one;
    // nothing before the writer has begun its samples.
    static std::optional<WaveCapture> ReadWritten();

    // The root mean square of the samples between the two times in seconds.
    double Level(double from, double to) const;
    double Seconds() const { return double(samples_.size()) / kSampleRate; }
    // When the first sound was heard, in seconds; the length when never.
    double Onset() const;
    // From the first sound heard to the last, in seconds.
    double HeardSeconds() const;
    // The longest run of silent samples between the two times, in seconds.
    double LongestSilence(double from, double to) const;

private:
    std::vector<float> samples_;
};

}  // namespace host::sound::testing
