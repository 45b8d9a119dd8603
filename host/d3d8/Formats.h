#pragma once

#include <cstddef>
#include <cstdint>

#include "host/d3d8/Types.h"

namespace host::d3d8 {

// How a format lays out its pixels: plain formats have 1x1 blocks of a few bytes,
// the DXT formats 4x4 blocks of 8 or 16 bytes.
struct FormatLayout {
    int blockSide = 1;
    int blockBytes = 0;
};

// A layout with no bytes for formats that surfaces cannot hold.
FormatLayout GetFormatLayout(D3DFORMAT format);
bool IsSurfaceFormat(D3DFORMAT format);
bool IsDXTFormat(D3DFORMAT format);
// The bytes of one row of blocks, and of a whole surface.
std::size_t GetRowPitch(D3DFORMAT format, int width);
std::size_t GetSurfaceBytes(D3DFORMAT format, int width, int height);

// Converts a rectangle of pixels between a format and A8R8G8B8 (32-bit values
// 0xAARRGGBB). Formats without alpha read as opaque; formats without colour take
// the luminance of the colour (weights 54, 183, 19 of 256, so grey stays grey).
// Positions and sizes are in pixels; for DXT formats they are multiples of 4
// (or reach the surface's edge), and the source or target is the block row at the
// rectangle's top.
void ReadPixels(D3DFORMAT format, const std::uint8_t* source, std::size_t sourcePitch, int width, int height,
                std::uint32_t* target, std::size_t targetStride);
void WritePixels(D3DFORMAT format, const std::uint32_t* source, std::size_t sourceStride, int width,
                 int height, std::uint8_t* target, std::size_t targetPitch);
// Copies a rectangle of one format as it is: DXT blocks stay bit-identical.
void CopyPixels(D3DFORMAT format, const std::uint8_t* source, std::size_t sourcePitch, int width, int height,
                std::uint8_t* target, std::size_t targetPitch);

}  // namespace host::d3d8
