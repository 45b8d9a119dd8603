/*
 * Parses the bytes of a RIFF wave file into float samples and measures them. ParseWave walks the
 * chunks that follow the 12-byte header. Each "fmt " chunk it meets goes to ReadFormat and
 * replaces the format found so far. The first "data" chunk is converted by ReadSamples and
 * returned at once, so nothing after it is read. ReadWaveFile loads a whole file into memory for
 * ParseWave, and FindFirstSound and GetLevel turn times into frames of the interleaved samples by
 * the sample rate.
 */
#include "tests/integration/WaveCapture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/base/ByteOrder.h"

namespace Ombrion::testing {

namespace {

// The format chunk's first field: 1 for integer PCM, 3 for IEEE float, 0xFFFE for the extensible
// layout, whose real code sits in its sub-format.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The fields every format chunk has: encoding, channels, rate, byte rate, block align and bits;
// the byte rate at offset 8 is not read.
constexpr size_t kPlainFormatBytes = 16;
// The extensible layout names its sample format in the first two bytes of a
// GUID, 24 bytes into the chunk.
constexpr size_t kExtensibleFormatBytes = 40;
constexpr size_t kSubFormatOffset = 24;

enum class SampleType {
    Int16,
    Float32,
};

struct WaveFormat {
    SampleType type = SampleType::Int16;
    int channels = 0;
    int sampleRate = 0;
};

// No bounds check: callers keep offset plus the bytes they read inside the view.
const uint8_t* Bytes(std::string_view text, size_t offset) {
    return reinterpret_cast<const uint8_t*>(text.data()) + offset;
}

// The fields are read before the extensible check, so bits and block align come from the plain
// part in both layouts.
WaveFormat ReadFormat(std::string_view chunk) {
    if (chunk.size() < kPlainFormatBytes) {
        throw std::runtime_error("The wave file's format chunk is too short.");
    }
    uint16_t encoding = kol::ReadLittleEndian16(Bytes(chunk, 0));
    const uint16_t channels = kol::ReadLittleEndian16(Bytes(chunk, 2));
    const uint32_t rate = kol::ReadLittleEndian32(Bytes(chunk, 4));
    const uint16_t blockAlign = kol::ReadLittleEndian16(Bytes(chunk, 12));
    const uint16_t bits = kol::ReadLittleEndian16(Bytes(chunk, 14));
    if (encoding == kFormatExtensible) {
        if (chunk.size() < kExtensibleFormatBytes) {
            throw std::runtime_error("The wave file's extensible format chunk is too short.");
        }
        // Only the sub-format GUID's first two bytes are read; its other bytes are not checked.
        encoding = kol::ReadLittleEndian16(Bytes(chunk, kSubFormatOffset));
    }
    WaveFormat format;
    if (encoding == kFormatPcm && bits == 16) {
        format.type = SampleType::Int16;
    } else if (encoding == kFormatFloat && bits == 32) {
        format.type = SampleType::Float32;
    } else {
        throw std::runtime_error("The wave file holds samples of format " + std::to_string(encoding) + ", " +
                                 std::to_string(bits) +
                                 " bits; only 16-bit integers and 32-bit floats are read.");
    }
    // Block align must be one frame's bytes: stereo 16-bit gives 2 * 16 / 8 = 4, and mono float
    // gives 4.
    if (channels == 0 || rate == 0 || blockAlign != channels * bits / 8) {
        throw std::runtime_error("The wave file's format chunk does not add up.");
    }
    format.channels = channels;
    format.sampleRate = int(rate);
    return format;
}

// The count is rounded down to whole frames: 18 bytes of stereo float make 18 / 8 = 2 frames and 4
// samples, and the 2 bytes left over are dropped.
std::vector<float> ReadSamples(std::string_view data, const WaveFormat& format) {
    const size_t sampleBytes = format.type == SampleType::Int16 ? 2 : 4;
    const size_t frameBytes = sampleBytes * size_t(format.channels);
    const size_t count = data.size() / frameBytes * size_t(format.channels);
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* bytes = Bytes(data, i * sampleBytes);
        if (format.type == SampleType::Int16) {
            // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
            samples[i] = float(int16_t(kol::ReadLittleEndian16(bytes))) / 32768.0f;
        } else {
            // The float's bits are taken unchanged, with no scaling or clamping.
            samples[i] = std::bit_cast<float>(kol::ReadLittleEndian32(bytes));
        }
    }
    return samples;
}

}  // namespace

WaveCapture ParseWave(std::string_view bytes) {
    constexpr size_t kRiffHeaderBytes = 12;
    constexpr size_t kChunkHeaderBytes = 8;
    if (bytes.size() < kRiffHeaderBytes || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        throw std::runtime_error("Not a RIFF wave file.");
    }
    std::optional<WaveFormat> format;
    size_t offset = kRiffHeaderBytes;
    while (offset + kChunkHeaderBytes <= bytes.size()) {
        const std::string_view id = bytes.substr(offset, 4);
        // Sizes are 32-bit little-endian; an odd size is followed by one pad byte that the size
        // does not count.
        const size_t stated = kol::ReadLittleEndian32(Bytes(bytes, offset + 4));
        const size_t body = offset + kChunkHeaderBytes;
        const size_t available = bytes.size() - body;
        if (id == "fmt ") {
            // The body is cut to what the file holds, so a cut-off format chunk reaches ReadFormat
            // short and throws there instead of being read past the end.
            format = ReadFormat(bytes.substr(body, std::min(stated, available)));
        } else if (id == "data") {
            if (!format) {
                throw std::runtime_error("The wave file's data comes before its format.");
            }
            // A stated size of 0, or one such as 0xFFFFFFFF that runs past the end, means the
            // writer has not finished its header, and the rest of the file is taken as data.
            const bool unfinished = stated == 0 || stated > available;
            const std::string_view data = bytes.substr(body, unfinished ? available : stated);
            return {format->sampleRate, format->channels, ReadSamples(data, *format)};
        }
        // Skips the pad byte: a 3-byte chunk at offset 12 moves the offset to 12 + 8 + 3 + 1 = 24.
        // The loop ends once fewer than 8 bytes remain.
        offset = body + stated + (stated & 1);
    }
    throw std::runtime_error("The wave file has no data chunk.");
}

WaveCapture ReadWaveFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("Cannot open " + path);
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseWave(bytes);
}

std::optional<double> FindFirstSound(const WaveCapture& capture, float threshold) {
    const auto found = std::find_if(capture.samples.begin(), capture.samples.end(),
                                    [&](float sample) { return std::fabs(sample) >= threshold; });
    if (found == capture.samples.end()) {
        return std::nullopt;
    }
    // The index is divided by the channel count to get its frame: index 4 of a stereo capture at
    // rate 4 is frame 2, so 0.5 s.
    const auto frame = size_t(found - capture.samples.begin()) / size_t(capture.channels);
    return double(frame) / capture.sampleRate;
}

double GetLevel(const WaveCapture& capture, double fromSeconds, double toSeconds) {
    // A negative time counts as 0, and a time past the end counts as the last frame; the fraction
    // of a frame is cut off.
    const auto toFrame = [&](double seconds) {
        return std::clamp<size_t>(size_t(std::max(seconds, 0.0) * capture.sampleRate), 0,
                                  capture.GetFrameCount());
    };
    // Both bounds are frame starts times the channel count, so the span always holds whole frames
    // of every channel.
    const size_t first = toFrame(fromSeconds) * size_t(capture.channels);
    const size_t last = toFrame(toSeconds) * size_t(capture.channels);
    if (last <= first) {
        return 0.0;
    }
    double sum = 0.0;
    for (size_t i = first; i < last; ++i) {
        sum += double(capture.samples[i]) * capture.samples[i];
    }
    return std::sqrt(sum / double(last - first));
}

}  // namespace Ombrion::testing
