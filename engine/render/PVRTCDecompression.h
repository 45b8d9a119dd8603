#pragma once

#include <cstdint>

namespace kol {

// PVRTC data the decoder handles: width and height powers of two, at least two
// blocks (8x4 pixels in 2-bit mode, 4x4 in 4-bit mode) in each direction.
bool CanDecompressPVRTC(int width, int height, bool twoBitMode);
// The bytes of PVRTC data covering an image: 8 per block, at least 2 x 2 blocks.
uint64_t GetPVRTCDataSize(int width, int height, bool twoBitMode);

// Decodes PVRTC blocks, stored in twiddled order, into width x height RGBA
// bytes, rows from the top. The size must satisfy CanDecompressPVRTC and the
// source hold GetPVRTCDataSize bytes.
void DecompressPVRTC(uint8_t* destination, const uint8_t* source, bool twoBitMode, int width, int height);

}  // namespace kol
