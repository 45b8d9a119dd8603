/*
 * Records what OpenAL Soft plays during a test and measures it afterwards. SelectWaveOutput must
 * run before the process opens its first device: it writes a configuration file and points
 * ALSOFT_CONF at it, so output goes to a per-process WAV file. ReadWritten and Read parse that
 * file into one float per stereo frame. Level, Onset, HeardSeconds and LongestSilence then measure
 * those samples, turning seconds into sample indices at kSampleRate. A sample counts as heard when
 * its magnitude is at least 1e-4, which means |left + right| of at least 4 in 16-bit units.
 */
#include "host/sound/testing/WaveCapture.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace host::sound::testing {

namespace {

std::string CaptureFolder() {
    // An unset or empty TMPDIR falls back to /tmp.
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp");
}

std::string CapturePath() {
    // The process id in the name keeps test processes running in parallel from writing to the same
    // capture file.
    return CaptureFolder() + "/kol-sound-capture-" + std::to_string(getpid()) + ".wav";
}

std::string ConfigurationPath() {
    return CaptureFolder() + "/kol-sound-capture-" + std::to_string(getpid()) + ".conf";
}

// Reads four bytes in host order. Callers must keep at + 4 within bytes.
uint32_t Little32(const std::vector<char>& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

}  // namespace

void WaveCapture::SelectWaveOutput() {
    std::ofstream configuration(ConfigurationPath());
    configuration << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = "
                  << kSampleRate
                  << "\noutput-limiter = false\ndither = false\n[wave]\nfile = " << CapturePath() << "\n";
    configuration.close();
    // Removes ALSOFT_DRIVERS so that a driver list left in the environment cannot override the
    // file's "drivers = wave".
    unsetenv("ALSOFT_DRIVERS");
    setenv("ALSOFT_CONF", ConfigurationPath().c_str(), 1);
}

WaveCapture WaveCapture::Read() {
    std::optional<WaveCapture> capture = ReadWritten();
    if (!capture) {
        throw std::runtime_error("No captured sound in " + CapturePath());
    }
    return std::move(*capture);
}

std::optional<WaveCapture> WaveCapture::ReadWritten() {
    std::ifstream file(CapturePath(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The wave writer puts its 16-bit stereo samples after a fixed header; the
    // "data" chunk is found by name all the same. Its size is written only as
    // the device closes: the samples run to the end of what has been written.
    size_t offset = 12;
    // Offset 12 skips the RIFF id, the RIFF size and the WAVE id. Each chunk is an 8-byte id and
    // size followed by its body, so a chunk of size 16 at 12 moves the walk to 36.
    while (offset + 8 <= bytes.size() && std::memcmp(bytes.data() + offset, "data", 4) != 0) {
        offset += 8 + Little32(bytes, offset + 4);
    }
    // A missing or empty file, or a header written only partly, leaves no room for the data chunk
    // header.
    if (offset + 8 > bytes.size()) {
        return std::nullopt;
    }
    WaveCapture capture;
    // Each 4-byte step is one left/right frame. A trailing partial frame is dropped, and a data
    // chunk with no frames yet gives an empty capture.
    for (size_t at = offset + 8; at + 4 <= bytes.size(); at += 4) {
        int16_t left = 0;
        int16_t right = 0;
        std::memcpy(&left, bytes.data() + at, 2);
        std::memcpy(&right, bytes.data() + at + 2, 2);
        // Both channels are summed before scaling, so two full-scale channels can give a value
        // near 2.
        capture.samples_.push_back(float(left + right) / 32768.0f);
    }
    return capture;
}

double WaveCapture::Level(double from, double to) const {
    // Times are truncated to sample indices and clamped to what was captured. For example, 0.2 to
    // 0.5 s becomes samples 8820 to 22050.
    const size_t begin = std::min(samples_.size(), size_t(std::max(0.0, from) * kSampleRate));
    const size_t end = std::min(samples_.size(), size_t(std::max(0.0, to) * kSampleRate));
    double sum = 0;
    for (size_t i = begin; i < end; ++i) {
        sum += double(samples_[i]) * samples_[i];
    }
    // An empty or reversed range gives 0 rather than dividing by zero.
    return end > begin ? std::sqrt(sum / double(end - begin)) : 0.0;
}

double WaveCapture::Onset() const {
    const auto heard = std::find_if(samples_.begin(), samples_.end(),
                                    [](float sample) { return std::abs(sample) >= 1e-4f; });
    // If nothing is heard, find_if returns end and the result is the whole length in seconds.
    return double(heard - samples_.begin()) / kSampleRate;
}

double WaveCapture::HeardSeconds() const {
    const auto heard = [](float sample) { return std::abs(sample) >= 1e-4f; };
    const auto last = std::find_if(samples_.rbegin(), samples_.rend(), heard);
    // The reverse iterator's distance from rend is one past the last heard sample. With no sound
    // it is 0, so 0 − length is clamped to 0.
    const double end = double(samples_.rend() - last) / kSampleRate;
    return std::max(0.0, end - Onset());
}

double WaveCapture::LongestSilence(double from, double to) const {
    const size_t begin = std::min(samples_.size(), size_t(std::max(0.0, from) * kSampleRate));
    const size_t end = std::min(samples_.size(), size_t(std::max(0.0, to) * kSampleRate));
    size_t longest = 0;
    size_t run = 0;
    for (size_t i = begin; i < end; ++i) {
        // Any heard sample resets the run, so only consecutive silent samples inside the range
        // count.
        run = std::abs(samples_[i]) < 1e-4f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return double(longest) / kSampleRate;
}

}  // namespace host::sound::testing
