/*
 * Decodes uncompressed PCM WAV files. ReadLayout walks the RIFF chunks once to find the format and
 * the range of the samples. The decoder then reads straight from that range, seeking the reader
 * before every read so that it keeps its own position.
 */
#include <algorithm>
#include <cstring>

#include "engine/core/base/ByteOrder.h"
#include "host/sound/Decoder.h"

namespace host::sound {

namespace {

bool ReadAt(FileReader& reader, int64_t position, void* buffer, int32_t count) {
    // The position is range-checked before it is narrowed to int32, and a short read counts as a
    // failure.
    return position >= 0 && position <= INT32_MAX && reader.Seek(int32_t(position), false) &&
           reader.Read(buffer, count) == count;
}

// Where the samples lie and how they are laid out, once the chunks check out.
struct WavLayout {
    PcmFormat format;
    int64_t dataOffset = -1;
    int64_t dataBytes = 0;
};

bool ReadFormatChunk(FileReader& reader, int64_t offset, uint32_t size, PcmFormat& format) {
    uint8_t bytes[16];
    if (size < sizeof(bytes) || !ReadAt(reader, offset, bytes, sizeof(bytes))) {
        return false;
    }
    // The fields are little-endian: the tag at 0, channels at 2, rate at 4, block align at 12 and
    // bits at 14; the byte rate at 8 is not read.
    const uint16_t encoding = kol::ReadLittleEndian16(bytes);
    const uint16_t channels = kol::ReadLittleEndian16(bytes + 2);
    const uint32_t rate = kol::ReadLittleEndian32(bytes + 4);
    const uint16_t blockAlign = kol::ReadLittleEndian16(bytes + 12);
    const uint16_t bits = kol::ReadLittleEndian16(bytes + 14);
    const bool pcm = encoding == 1;
    // Only PCM (tag 1) with one or two channels, 8 or 16 bits and a supported rate passes, and the
    // block must be exactly one frame: 4 bytes for stereo 16-bit.
    if (!pcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
        rate < uint32_t(kMinSampleRate) || rate > uint32_t(kMaxSampleRate) ||
        blockAlign != channels * bits / 8) {
        return false;
    }
    format = {channels, bits, int(rate)};
    return true;
}

// Walks the chunks inside the file's real size; the sizes the file states are
// trusted only as far as the file goes.
bool ReadLayout(FileReader& reader, WavLayout& layout) {
    const int64_t fileSize = reader.GetSize();
    uint8_t header[12];
    // The RIFF size field at bytes 4 to 7 is not used; the reader's size bounds the walk.
    if (!ReadAt(reader, 0, header, sizeof(header)) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        return false;
    }
    bool formatFound = false;
    int64_t offset = sizeof(header);
    while (offset + 8 <= fileSize) {
        uint8_t chunk[8];
        if (!ReadAt(reader, offset, chunk, sizeof(chunk))) {
            return false;
        }
        const uint32_t size = kol::ReadLittleEndian32(chunk + 4);
        const int64_t body = offset + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // A later fmt chunk replaces an earlier one, and any bad one fails the whole file.
            formatFound = ReadFormatChunk(reader, body, size, layout.format);
            if (!formatFound) {
                return false;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0 && layout.dataOffset < 0) {
            layout.dataOffset = body;
            // Only the first data chunk counts, and its stated size is clipped to the bytes the
            // file really has.
            layout.dataBytes = std::min<int64_t>(size, fileSize - body);
        }
        // Chunks are padded to even sizes: a chunk at 12 with size 17 is followed by one at 38.
        offset = body + size + (size & 1);
    }
    if (!formatFound || layout.dataOffset < 0) {
        return false;
    }
    // Trims to whole frames: 1001 bytes at four per frame leave 1000.
    layout.dataBytes -= layout.dataBytes % layout.format.FrameBytes();
    return true;
}

class WavDecoder : public Decoder {
public:
    WavDecoder(const kol::RefCounterPtr<FileReader>& reader, const WavLayout& layout)
        : reader_(reader), layout_(layout) {}

    PcmFormat GetFormat() const override { return layout_.format; }
    int64_t GetLengthFrames() const override { return layout_.dataBytes / layout_.format.FrameBytes(); }

    size_t Read(void* buffer, size_t bytes) override {
        const int64_t frameBytes = layout_.format.FrameBytes();
        // The count is clamped to the data left, then to whole frames, and kept below INT32_MAX.
        const int64_t wanted = std::min<int64_t>(int64_t(bytes), layout_.dataBytes - position_);
        const int32_t count =
            int32_t(std::min<int64_t>(wanted - wanted % frameBytes, INT32_MAX - frameBytes));
        // At the end of the data the count is 0, and so is the answer.
        if (count <= 0 || !reader_->Seek(int32_t(layout_.dataOffset + position_), false)) {
            return 0;
        }
        int32_t arrived = std::max(reader_->Read(buffer, count), 0);
        // A partial frame is dropped and position_ advances only by whole frames, so the next read
        // seeks back to those bytes.
        arrived -= int32_t(arrived % frameBytes);
        position_ += arrived;
        return size_t(arrived);
    }

    bool Rewind() override {
        position_ = 0;
        return true;
    }

private:
    kol::RefCounterPtr<FileReader> reader_;
    WavLayout layout_;
    int64_t position_ = 0;
};

}  // namespace

std::unique_ptr<Decoder> OpenWavDecoder(const kol::RefCounterPtr<FileReader>& reader) {
    WavLayout layout;
    if (!reader || !ReadLayout(*reader, layout)) {
        return nullptr;
    }
    return std::make_unique<WavDecoder>(reader, layout);
}

}  // namespace host::sound
