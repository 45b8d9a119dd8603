#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/io/Stream.h"

namespace kol::impl {

// The layout of a data package, shared by the reader and the writer:
//
//   "kolpk", version byte (0, 1 or 2), parameter (32 bits), and in version 2
//   the resource version (32 bits); then, scrambled, the record count and per
//   record its name length, name, compressed flag, plain size, offset and
//   stored size, followed by the records' bytes.
//
// Numbers are little-endian. Offsets count from the first byte after the
// header, which is position 0 of the scrambled part.

inline constexpr std::string_view kDataPackageMagic = "kolpk";
inline constexpr uint8_t kDataPackageNewestVersion = 2;
// The fields of a directory entry besides its name: name length, compressed
// flag, plain size, offset and stored size.
inline constexpr uint32_t kDataPackageEntryFixedSize = 20;

struct DataPackageEntry {
    std::string name;
    bool compressed = false;
    // The size after decompression; used only for compressed records.
    uint32_t plainSize = 0;
    uint32_t offset = 0;
    uint32_t storedSize = 0;
};

// Scrambles or unscrambles bytes that lie at a position of the scrambled part:
// each byte is combined by exclusive or with the key stream byte of the
// parameter at that position, so applying it twice gives the bytes back. It
// hides the data from casual eyes; it protects nothing.
void ScrambleDataPackageBytes(uint32_t parameter, uint32_t position, uint8_t* bytes, uint32_t count);

uint32_t ReadLittleEndian32(InputStream& stream);
void WriteLittleEndian32(OutputStream& stream, uint32_t value);

}  // namespace kol::impl
