/*
 * Checks untrusted JPEG and PNG bytes before stb_image decodes them. The JPEG walk reads through
 * JPEGBytes, so any read past the end yields 0 instead of leaving the buffer, and it hands each
 * 0xC4 segment to HasOversizedTable, which adds up each table's sixteen code counts. The PNG walk
 * reads only the chunk headers and never the chunk data.
 */
#include "engine/render/StbImageInputChecks.h"

#include <cstring>

namespace kol::impl {

namespace {

constexpr uint8_t kHuffmanTableMarker = 0xC4;
constexpr int kMaxHuffmanCodes = 256;

// Reads bytes as stb_image does: past the end of the file they are 0.
class JPEGBytes {
public:
    JPEGBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t Size() const { return size_; }
    uint8_t At(size_t offset) const { return offset < size_ ? data_[offset] : 0; }
    size_t BigEndian16At(size_t offset) const {
        // An offset at or past the end reads as 0, so a length field cut off by the end of the
        // file still gives a value.
        return static_cast<size_t>(At(offset) << 8 | At(offset + 1));
    }

private:
    const uint8_t* data_;
    size_t size_;
};

bool IsMarkerWithoutSegment(uint8_t marker) {
    const bool restart = marker >= 0xD0 && marker <= 0xD7;
    // These markers have no length field after them; treating them as segments would skip bytes
    // that the walk must still see.
    return marker == 0x00 || marker == 0x01 || restart || marker == 0xD8 || marker == 0xD9;
}

// The tables of one segment, whose length field is at offset, read in the
// order and with the bookkeeping of stb_image.
bool HasOversizedTable(const JPEGBytes& bytes, size_t offset) {
    // The length counts its own two bytes, so a field of 0 or 1 makes left zero or negative and no
    // table is read.
    int64_t left = static_cast<int64_t>(bytes.BigEndian16At(offset)) - 2;
    size_t at = offset + 2;
    // at < Size ends the loop at the end of the file even when the length claims more tables.
    while (left > 0 && at < bytes.Size()) {
        ++at;  // table class and number
        int codes = 0;
        for (int length = 0; length < 16; ++length) {
            codes += bytes.At(at++);
        }
        // Sixteen counts of 17 add up to 272, which is refused before anyone checks that the codes
        // are present.
        if (codes > kMaxHuffmanCodes) {
            return true;
        }
        at += static_cast<size_t>(codes);
        // left can go negative when a table overruns the segment; the loop then ends.
        left -= 17 + codes;
    }
    return false;
}

}  // namespace

bool HasOversizedJPEGHuffmanTable(const uint8_t* data, size_t size) {
    const JPEGBytes bytes(data, size);
    size_t at = 0;
    while (at < bytes.Size()) {
        if (bytes.At(at) != 0xFF) {
            ++at;
            continue;
        }
        // A run of 0xFF bytes is fill; the marker is the first byte that is not 0xFF.
        while (at < bytes.Size() && bytes.At(at) == 0xFF) {
            ++at;
        }
        if (at >= bytes.Size()) {
            break;
        }
        const uint8_t marker = bytes.At(at++);
        if (IsMarkerWithoutSegment(marker)) {
            continue;
        }
        if (marker == kHuffmanTableMarker && HasOversizedTable(bytes, at)) {
            return true;
        }
        // The segment length is counted from the length field. A length of 0 leaves at on that
        // field, and the outer loop then passes it byte by byte, so the walk still moves forward.
        at += bytes.BigEndian16At(at);
    }
    return false;
}

bool HasPNGChunkBeyondEnd(const uint8_t* data, size_t size) {
    constexpr size_t kSignatureSize = 8;
    constexpr size_t kChunkHeaderSize = 8;  // length and type; the checksum follows the data
    size_t at = kSignatureSize;
    while (at + kChunkHeaderSize <= size) {
        const uint8_t* chunk = data + at;
        const size_t length = static_cast<size_t>(chunk[0]) << 24 | static_cast<size_t>(chunk[1]) << 16 |
                              static_cast<size_t>(chunk[2]) << 8 | chunk[3];
        // The loop condition guarantees at + 8 <= size, so this subtraction cannot wrap. For
        // example, with size 20 and at 8, any length above 4 is refused.
        if (length > size - at - kChunkHeaderSize) {
            return true;
        }
        // The scan stops at IEND, and bytes after it are not checked.
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
            return false;
        }
        // This skips the data and its four-byte checksum. A file that ends inside a checksum
        // leaves the loop without a report.
        at += kChunkHeaderSize + length + 4;
    }
    return false;
}

}  // namespace kol::impl
