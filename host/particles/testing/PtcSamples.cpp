/*
 * Builds ".ptc" test fixtures: one-colour PNG images encoded here, and the particle types,
 * emitters and entries that use them. SolidPng builds the pixel rows, StoredZlib wraps them in a
 * zlib stream, and PutChunk frames each PNG chunk with its big-endian length and a CRC-32 over
 * type and data. Only stored blocks are written, so a frame's pixel bytes appear verbatim in the
 * file.
 */
#include "host/particles/testing/PtcSamples.h"

#include <algorithm>
#include <array>

namespace kol::testing {
namespace {

using host::particles::PtcColor;

// Bitwise reflected CRC-32 as used for PNG chunks. The mask 0u - (crc & 1u) is all ones when the
// low bit is set, so the polynomial is XORed in without a branch.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Writes the most significant byte first, so 13 becomes 00 00 00 0D.
void PutBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += char(value >> shift);
    }
}

void PutChunk(std::string& out, const std::string& type, const std::string& data) {
    PutBigEndian(out, uint32_t(data.size()));
    // The CRC covers the type and the data but not the length.
    const std::string typed = type + data;
    out += typed;
    PutBigEndian(out, Crc32(typed));
}

// The rows as a zlib stream of stored (uncompressed) blocks.
std::string StoredZlib(const std::string& raw) {
    std::string out = "\x78\x01";
    size_t offset = 0;
    // A do-while gives even empty input one final, empty block. Each block holds at most 65535
    // bytes, followed by its length and that length's ones' complement, both little-endian. For
    // example, 70000 bytes give blocks of 65535 and 4465, and only the second is marked last.
    do {
        const size_t length = std::min<size_t>(raw.size() - offset, 65535);
        const bool last = offset + length == raw.size();
        out += char(last ? 1 : 0);
        out += char(length & 0xFF);
        out += char(length >> 8);
        out += char(~length & 0xFF);
        out += char((~length >> 8) & 0xFF);
        out.append(raw, offset, length);
        offset += length;
    } while (offset < raw.size());
    // Adler-32 of the uncompressed rows, appended big-endian with b in the high 16 bits and a in
    // the low 16.
    uint32_t a = 1;
    uint32_t b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, b << 16 | a);
    return out;
}

}  // namespace

std::string SolidPng(int width, int height, const PtcColor& color, int channels) {
    std::string header;
    PutBigEndian(header, uint32_t(width));
    PutBigEndian(header, uint32_t(height));
    header += '\x08';                           // 8 bits a channel
    // Any channel count other than 3 is written as RGBA.
    header += channels == 3 ? '\x02' : '\x06';  // RGB or RGBA
    header += std::string(3, '\0');             // no interlace
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each row is one filter byte of 0 and then width pixels, so a row is 1 + width * channels
        // bytes.
        raw += '\0';  // no filter
        for (int x = 0; x < width; ++x) {
            // Takes the first channels bytes of the colour, so with 3 the alpha is dropped.
            raw.append(reinterpret_cast<const char*>(color.data()), size_t(channels));
        }
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", "");
    return png;
}

// Every frame gets the same solid image at the default position, and the size stays 4 from start
// to end.
host::particles::PtcParticleType SampleType(float rate, float life, const PtcColor& color, int frameCount,
                                            int frameSide) {
    host::particles::PtcParticleType type;
    type.rate = rate;
    type.life = life;
    type.sizeStart = 4.0f;
    type.sizeEnd = 4.0f;
    type.colorStart = color;
    type.colorEnd = color;
    for (int i = 0; i < frameCount; ++i) {
        host::particles::PtcFrame frame;
        frame.width = uint16_t(frameSide);
        frame.height = uint16_t(frameSide);
        // SolidPng's default of 4 channels gives an RGBA frame.
        frame.image = SolidPng(frameSide, frameSide, color);
        type.frames.push_back(frame);
    }
    return type;
}

host::particles::PtcEntry EmitterEntry(const std::string& name, const host::particles::PtcEmitter& emitter) {
    host::particles::PtcEntry entry;
    entry.name = name;
    entry.emitter = emitter;
    return entry;
}

host::particles::PtcEntry FolderEntry(const std::string& name,
                                      std::vector<host::particles::PtcEntry> entries) {
    host::particles::PtcEntry entry;
    entry.name = name;
    entry.isFolder = true;
    entry.folder.entries = std::move(entries);
    return entry;
}

// The given type is the only one; all other emitter fields keep their defaults.
host::particles::PtcEmitter SampleEmitter(const host::particles::PtcParticleType& type, float duration) {
    host::particles::PtcEmitter emitter;
    emitter.duration = duration;
    emitter.types = {type};
    return emitter;
}

}  // namespace kol::testing
