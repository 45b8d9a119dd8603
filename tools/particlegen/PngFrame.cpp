/*
 * Builds a small PNG in memory for one particle frame. Every pixel takes the frame's colour, and
 * for a disc the alpha fades with distance from the centre. The rows are laid out raw with filter
 * byte 0, deflated in one pass by zlib, and wrapped in IHDR, IDAT and IEND chunks, each ending in
 * a CRC.
 */
#include "tools/particlegen/PngFrame.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/base/Exception.h"

namespace kol::impl {

namespace {

void AppendBigEndian(std::string& out, uint32_t value) {
    // Most significant byte first, as PNG stores lengths and sizes.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>(value >> shift));
    }
}

void AppendChunk(std::string& out, const char* type, const std::string& data) {
    AppendBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    // The CRC covers the four type bytes and the data, but not the length word.
    AppendBigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                     static_cast<uInt>(typed.size()))));
}

// The alpha of a pixel of the frame, 0 to 255.
uint8_t PixelAlpha(const FrameRecipe& frame, int x, int y, uint8_t alpha) {
    if (!frame.disc) {
        return alpha;
    }
    // Pixel centres map to -1..1 across the frame. On a 16 by 16 frame, pixel (8, 8) gives dx = dy
    // = 0.0625, distance 0.088 and fade 0.912, so alpha 255 becomes 232; pixel (0, 0) lies 1.33
    // out and fades to 0.
    const float dx = (x + 0.5f) / frame.width * 2.0f - 1.0f;
    const float dy = (y + 0.5f) / frame.height * 2.0f - 1.0f;
    const float fade = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
    return static_cast<uint8_t>(std::lround(alpha * fade));
}

}  // namespace

std::string WritePngFrame(const FrameRecipe& frame) {
    if (frame.width <= 0 || frame.height <= 0 || frame.width > 1024 || frame.height > 1024) {
        ThrowException("A particle frame must be 1 to 1024 pixels wide and high.");
    }
    const uint8_t rgba[4] = {static_cast<uint8_t>(frame.color >> 24), static_cast<uint8_t>(frame.color >> 16),
                             static_cast<uint8_t>(frame.color >> 8), static_cast<uint8_t>(frame.color)};
    std::vector<uint8_t> raw;
    // Each row is one filter byte followed by four bytes per pixel, so a 16 by 16 frame holds 16 ×
    // 65 = 1040 raw bytes.
    for (int y = 0; y < frame.height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < frame.width; ++x) {
            raw.insert(raw.end(), rgba, rgba + 3);
            raw.push_back(PixelAlpha(frame, x, y, rgba[3]));
        }
    }
    // compressBound sizes the buffer for the worst case; compress2 writes the real length back
    // into packedSize, and the resize applies it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(),
                  static_cast<uLong>(raw.size()), 9) != Z_OK) {
        ThrowException("The particle frame could not be compressed.");
    }
    packed.resize(packedSize);

    std::string header;
    AppendBigEndian(header, static_cast<uint32_t>(frame.width));
    AppendBigEndian(header, static_cast<uint32_t>(frame.height));
    header +=
        std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter method, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", "");
    return png;
}

}  // namespace kol::impl
