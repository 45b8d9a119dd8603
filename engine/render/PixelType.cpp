/*
 * Answers layout questions about each PixelType and reads one uncompressed pixel as RGBA bytes.
 * Block size and block bytes together give the storage of an image; an uncompressed type counts as
 * a 1x1 block of its pixel size, so row and image sizes come out the same way for every type.
 */
#include "engine/render/PixelType.h"

#include "engine/core/base/ByteOrder.h"

namespace kol {

bool IsCompressedPixelType(PixelType type) {
    // Relies on the enum order: the compressed types are exactly the values 7 to 14.
    return type >= DXT1 && type <= Bit1;
}

int GetBytesPerPixel(PixelType type) {
    switch (type) {
        case RGBA8888:
        case RGBX8888:
            return 4;
        case RGB888:
            return 3;
        case RGBA4444:
        case RGB565:
        case LA88:
            return 2;
        case L8:
            return 1;
        default:
            return 0;
    }
}

PixelBlockSize GetPixelTypeBlockSize(PixelType type) {
    switch (type) {
        case DXT1:
        case DXT3:
        case DXT5:
        case PVRTC4RGB:
        case PVRTC4RGBA:
            return {4, 4};
        case PVRTC2RGB:
        case PVRTC2RGBA:
            return {8, 4};
        case Bit1:
            return {8, 1};
        default:
            return {1, 1};
    }
}

// For example, a 16x8 DXT5 image is 4x2 blocks of 16 bytes each, 128 bytes in total.
int GetPixelTypeBlockBytes(PixelType type) {
    switch (type) {
        case DXT1:
        case PVRTC2RGB:
        case PVRTC2RGBA:
        case PVRTC4RGB:
        case PVRTC4RGBA:
            return 8;
        case DXT3:
        case DXT5:
            return 16;
        case Bit1:
            return 1;
        default:
            // An uncompressed type is its own one-pixel block, and unknown values reach 0 through
            // GetBytesPerPixel.
            return GetBytesPerPixel(type);
    }
}

PixelRGBA ReadPixelRGBA(const uint8_t* pixel, PixelType type) {
    switch (type) {
        case RGBA8888:
            return {pixel[0], pixel[1], pixel[2], pixel[3]};
        case RGBX8888:
        case RGB888:
            return {pixel[0], pixel[1], pixel[2], 255};
        case RGBA4444: {
            // For example, bytes 0x34 0x12 read as 0x1234, which gives R 1, G 2, B 3 and A 4.
            const uint16_t v = ReadLittleEndian16(pixel);
            return {static_cast<uint8_t>(v >> 12), static_cast<uint8_t>((v >> 8) & 15),
                    static_cast<uint8_t>((v >> 4) & 15), static_cast<uint8_t>(v & 15)};
        }
        case RGB565: {
            const uint16_t v = ReadLittleEndian16(pixel);
            // For example, 0xFFFF gives 248, 252, 248, because the low bits stay zero.
            return {static_cast<uint8_t>((v >> 11) << 3), static_cast<uint8_t>(((v >> 5) & 63) << 2),
                    static_cast<uint8_t>((v & 31) << 3), 255};
        }
        case LA88:
            return {pixel[0], pixel[0], pixel[0], pixel[1]};
        case L8:
            return {pixel[0], pixel[0], pixel[0], 255};
        default:
            return {0, 0, 0, 255};
    }
}

}  // namespace kol
