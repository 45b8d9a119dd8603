#pragma once

#include <cstdint>

#include "engine/core/pixels/PixelRGBA.h"

namespace kol {

// The layouts of an image's pixel bytes. Types 7 to 14 are block-compressed.
enum PixelType : int {
    RGBA8888 = 0,    // bytes R, G, B, A
    RGBX8888 = 1,    // bytes R, G, B and an unused byte; opaque
    RGBA4444 = 2,    // little-endian 16 bits: R 12-15, G 8-11, B 4-7, A 0-3
    RGB888 = 3,      // bytes R, G, B
    RGB565 = 4,      // little-endian 16 bits: R 11-15, G 5-10, B 0-4
    LA88 = 5,        // bytes luminance, alpha
    L8 = 6,          // luminance
    DXT1 = 7,        // 8 bytes per 4x4 block
    DXT3 = 8,        // 16 bytes per 4x4 block
    DXT5 = 9,        // 16 bytes per 4x4 block
    PVRTC2RGB = 10,  // 8 bytes per 8x4 block
    PVRTC2RGBA = 11,
    PVRTC4RGB = 12,  // 8 bytes per 4x4 block
    PVRTC4RGBA = 13,
    Bit1 = 14,  // 1 byte per 8x1 block, most significant bit leftmost; each row starts a new byte
};

// The byte order of an image's colour channels.
enum ChannelOrder : int {
    ChannelOrderByPixelType = 0,
    ChannelOrderRGB = 1,
    ChannelOrderBGR = 2,
};

struct PixelBlockSize {
    int width = 1;
    int height = 1;

    friend bool operator==(const PixelBlockSize&, const PixelBlockSize&) = default;
};

bool IsCompressedPixelType(PixelType type);
// 0 for the compressed types.
int GetBytesPerPixel(PixelType type);
// 1x1 for the uncompressed types and for unknown values.
PixelBlockSize GetPixelTypeBlockSize(PixelType type);
// 0 for unknown values.
int GetPixelTypeBlockBytes(PixelType type);
// The pixel at the address as four bytes. RGBA4444 gives its 4-bit fields
// unscaled (0 to 15) and RGB565 its fields shifted up without replication;
// compressed and unknown types give opaque black.
PixelRGBA ReadPixelRGBA(const uint8_t* pixel, PixelType type);

}  // namespace kol
