#pragma once

#include <array>
#include <cstdint>

#include "engine/core/pixels/PixelRGBA.h"

namespace kol {

// The S3TC block formats. A block holds 4x4 pixels: DXT1 in 8 bytes (a colour
// part), DXT3 and DXT5 in 16 (an alpha part, then a colour part as DXT1's).
enum class DXTFormat { DXT1, DXT3, DXT5 };

// Sixteen pixels of one 4x4 block, row by row from the top.
using DXTBlockPixels = std::array<PixelRGBA, 16>;

// The bytes of DXT data covering an image: rows of blocks, partial edge blocks
// included.
uint64_t GetDXTDataSize(int width, int height, DXTFormat format);

// Decodes the blocks of an image into RGBA bytes, row-major blocks of 4x4
// pixels; pixels of partial edge blocks that lie outside the image are not
// written. The source holds GetDXTDataSize bytes.
void DecompressDXTImage(uint8_t* destination, int width, int height, const uint8_t* source, DXTFormat format);

// One block. A DXT1 colour part whose colour 0 is not above colour 1 has three
// colours and transparent black; in DXT3 and DXT5 it always has four colours
// and the alpha part gives the alphas.
void DecompressDXTBlock(const uint8_t* block, DXTFormat format, DXTBlockPixels& pixels);

// Encodes one block. DXT1 keeps one bit of alpha: a block with a pixel whose
// alpha is below 128 takes the three-colour mode, in which such pixels are
// transparent black; other blocks are opaque.
void CompressDXTBlock(const DXTBlockPixels& pixels, DXTFormat format, uint8_t* block);

}  // namespace kol
