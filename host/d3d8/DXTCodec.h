#pragma once

#include <cstdint>

#include "host/d3d8/Types.h"

namespace host::d3d8 {

// One 4x4 block of a DXT format to and from sixteen A8R8G8B8 values (0xAARRGGBB),
// row by row from the top.
void DecodeDXTBlock(D3DFORMAT format, const std::uint8_t* block, std::uint32_t* pixels);
void EncodeDXTBlock(D3DFORMAT format, const std::uint32_t* pixels, std::uint8_t* block);

}  // namespace host::d3d8
