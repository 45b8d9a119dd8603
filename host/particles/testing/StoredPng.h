/*
 * Builds an 8-bit RGBA PNG from a caller's pixel array. The rows are unfiltered and go into a zlib
 * stream of stored blocks with an Adler-32 trailer, and each chunk is framed by its length and a
 * CRC-32. Nothing is compressed, so a test knows the exact bytes of every pixel in the file.
 */
#pragma once

// PNG files for tests whose image data is stored without compression, so
// that a test can embed a picture of known pixels in an effect file.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace host::particles::testing {

// Reflected CRC-32 over chunk type and data; the mask picks the polynomial when the low bit is
// set.
inline uint32_t PngCrc(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

inline void AppendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>(value >> shift));
    }
}

// The length counts only the data, while the CRC covers type and data.
inline void AppendPngChunk(std::string& out, const std::string& type, const std::string& data) {
    AppendBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string typed = type + data;
    out += typed;
    AppendBigEndian(out, PngCrc(typed));
}

// An 8-bit RGBA PNG of the pixels (rows top first, each red, green, blue, alpha).
inline std::string StoredPng(int width, int height, const std::vector<std::array<uint8_t, 4>>& pixels) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            // pixels needs at least width * height entries, read row-major at y * width + x with
            // the row widened to size_t before multiplying.
            for (const uint8_t channel : pixels[static_cast<size_t>(y) * width + x]) {
                raw.push_back(static_cast<char>(channel));
            }
        }
    }
    std::string zlib = "\x78\x01";
    // The start == 0 clause gives empty rows one final, empty block; every pass ends at the last
    // block through the break. For example, 100 x 100 pixels make 100 * 401 = 40100 bytes, which
    // is a single block.
    for (size_t start = 0; start < raw.size() || start == 0; start += 65535) {
        const size_t length = std::min<size_t>(65535, raw.size() - start);
        // A block is last once it reaches the end of the rows.
        const bool last = start + length >= raw.size();
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<char>(length & 0xFF));
        zlib.push_back(static_cast<char>(length >> 8));
        zlib.push_back(static_cast<char>(~length & 0xFF));
        zlib.push_back(static_cast<char>((~length >> 8) & 0xFF));
        zlib += raw.substr(start, length);
        if (last) {
            break;
        }
    }
    uint32_t a = 1;
    uint32_t b = 0;
    // Adler-32 over the uncompressed rows, with bytes read as unsigned.
    for (const char c : raw) {
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    AppendBigEndian(zlib, b << 16 | a);

    std::string header;
    AppendBigEndian(header, static_cast<uint32_t>(width));
    AppendBigEndian(header, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes; together with width and height they make the 13
    // bytes of IHDR data.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    AppendPngChunk(png, "IHDR", header);
    AppendPngChunk(png, "IDAT", zlib);
    AppendPngChunk(png, "IEND", "");
    return png;
}

}  // namespace host::particles::testing
