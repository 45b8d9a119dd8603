/*
 * Implements the byte-level pieces of the package format: the position-keyed exclusive-or
 * scramble, and 32-bit little-endian reads and writes on streams.
 */
#include "engine/core/io/DataPackageFormat.h"

#include "engine/core/base/ByteOrder.h"

namespace kol::impl {

namespace {

// The key stream word that covers positions 4 * index to 4 * index + 3: the
// parameter mixed with the index through the 32-bit finaliser of MurmurHash3.
uint32_t GetKeyWord(uint32_t parameter, uint32_t index) {
    uint32_t word = parameter ^ ((index + 1) * 0x9E3779B9u);
    word ^= word >> 16;
    word *= 0x85EBCA6Bu;
    word ^= word >> 13;
    word *= 0xC2B2AE35u;
    word ^= word >> 16;
    return word;
}

}  // namespace

void ScrambleDataPackageBytes(uint32_t parameter, uint32_t position, uint8_t* bytes, uint32_t count) {
    // Each group of four positions shares one key word, so a run starting mid-word, e.g. at
    // position 6, takes index 1, and the word is only recomputed when the position crosses to 8.
    uint32_t index = position / 4;
    uint32_t word = GetKeyWord(parameter, index);
    for (uint32_t i = 0; i < count; ++i, ++position) {
        if (position / 4 != index) {
            index = position / 4;
            word = GetKeyWord(parameter, index);
        }
        // Byte p uses byte p % 4 of the word, lowest first: position 6 takes bits 16 to 23.
        bytes[i] ^= static_cast<uint8_t>(word >> (8 * (position % 4)));
    }
}

uint32_t ReadLittleEndian32(InputStream& stream) {
    uint8_t bytes[4];
    ReadStreamExactly(stream, sizeof(bytes), bytes);
    return kol::ReadLittleEndian32(bytes);
}

void WriteLittleEndian32(OutputStream& stream, uint32_t value) {
    // Lowest byte first, matching what ReadLittleEndian32 reads.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    stream.Write(bytes, sizeof(bytes));
}

}  // namespace kol::impl
