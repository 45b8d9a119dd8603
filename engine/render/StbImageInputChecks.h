#pragma once

#include <cstddef>
#include <cstdint>

namespace kol::impl {

// Checks of what the stb_image of Debian 12 fails to check in untrusted files.

// Whether a JPEG file defines a Huffman table of more than 256 codes.
//
// The stb_image of Debian 12 trusts the code counts of a table and writes past
// its arrays when they add up to more than 256, so such files are refused
// before it reads them. The file is walked the way stb_image walks it: markers
// after 0xFF (fill bytes skipped, stuffed 0xFF 0x00 and restart markers passed
// over), segments skipped by their length, other bytes passed one by one; so
// every table stb_image could read is looked at.
bool HasOversizedJPEGHuffmanTable(const uint8_t* data, size_t size);

// Whether a PNG file has a chunk whose data runs past the end of the file.
// stb_image sizes its buffer for the image data from the chunk lengths before
// it reads the data, so a small file could make it allocate gigabytes.
bool HasPNGChunkBeyondEnd(const uint8_t* data, size_t size);

}  // namespace kol::impl
