#pragma once

#include <array>
#include <cstdint>

#include "engine/render/PixelType.h"

namespace kol {

// Sixteen pixels of one 4x4 block, row by row from the top.
using DXTBlockPixels = std::array<PixelRGBA, 16>;

// The bytes of DXT data (kind DXT1, DXT3 or DXT5) covering an image: rows of
// blocks, partial edge blocks included.
uint64_t GetDXTDataSize(int width, int height, PixelType kind);

// Decodes the blocks of an image into RGBA bytes, row-major blocks of 4x4
// pixels; pixels of partial edge blocks that lie outside the image are not
// written. The source holds GetDXTDataSize bytes.
void DecompressDXTImage(uint8_t* destination, int width, int height, const uint8_t* source, PixelType kind);

// One block: the colour part, then for DXT3 and DXT5 the alphas of the alpha
// part that precedes it.
void DecompressDXTBlock(const uint8_t* block, PixelType kind, DXTBlockPixels& pixels);

// The 8-byte colour part. The three-colour mode (colour 0 not above colour 1:
// a mid colour and transparent black) is allowed only for DXT1.
void DecodeDXTColourBlock(const uint8_t* colourPart, bool allowThreeColour, DXTBlockPixels& pixels);
// Sets the alphas from an 8-byte DXT3 alpha part: 4 bits per pixel, scaled by 17.
void DecodeDXT3AlphaBlock(const uint8_t* alphaPart, DXTBlockPixels& pixels);
// Sets the alphas from an 8-byte DXT5 alpha part: two end points and 3-bit indices.
void DecodeDXT5AlphaBlock(const uint8_t* alphaPart, DXTBlockPixels& pixels);

}  // namespace kol
