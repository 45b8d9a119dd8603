/*
 * Converts between 4x4 DXT blocks and sixteen 0xAARRGGBB pixels. Decoding reads the 8-byte colour
 * half, which sits at offset 0 for DXT1 and at offset 8 for the other formats. For DXT3, explicit
 * 4-bit alpha then overwrites each pixel's alpha byte; for other formats, interpolated alpha does.
 * Encoding reorders the pixels into R, G, B, A bytes for stb_dxt's block compressor. For DXT3 it
 * writes the explicit alpha half itself.
 */
#include "host/d3d8/DXTCodec.h"

#include <stb/stb_dxt.h>

namespace host::d3d8 {

namespace {

std::uint32_t Pack(int alpha, int red, int green, int blue) {
    return static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(red) << 16 |
           static_cast<std::uint32_t>(green) << 8 | static_cast<std::uint32_t>(blue);
}

std::uint32_t Widen565(unsigned value) {
    const int r5 = static_cast<int>(value >> 11);
    const int g6 = static_cast<int>(value >> 5) & 63;
    const int b5 = static_cast<int>(value) & 31;
    // The top bits are repeated into the low bits so the full range is reached. For example, r5 31
    // gives 248 | 7 = 255, r5 0 gives 0, and g6 32 gives 128 | 2 = 130.
    return Pack(255, r5 << 3 | r5 >> 2, g6 << 2 | g6 >> 4, b5 << 3 | b5 >> 2);
}

// (weight0 x c0 + weight1 x c1) / divisor for each colour channel, opaque.
std::uint32_t Mix(std::uint32_t c0, int weight0, std::uint32_t c1, int weight1, int divisor) {
    auto channel = [&](int shift) {
        const int a = static_cast<int>(c0 >> shift) & 255;
        const int b = static_cast<int>(c1 >> shift) & 255;
        // Division truncates: red 255 and 0 with weights 2 and 1 over 3 give 170.
        return (weight0 * a + weight1 * b) / divisor;
    };
    return Pack(255, channel(16), channel(8), channel(0));
}

// The colour half: two RGB565 end points and 2-bit indices. Only DXT1 knows the
// three-colour mode with transparent black.
void DecodeColours(const std::uint8_t* part, bool allowThreeColour, std::uint32_t* pixels) {
    const unsigned value0 = part[0] | part[1] << 8;
    const unsigned value1 = part[2] | part[3] << 8;
    std::uint32_t codes[4] = {Widen565(value0), Widen565(value1), 0, 0};
    // When the first end point is not above the second, DXT1 has three colours plus code 3, which
    // is fully transparent black (0).
    if (allowThreeColour && value0 <= value1) {
        codes[2] = Mix(codes[0], 1, codes[1], 1, 2);
        codes[3] = 0;
    } else {
        codes[2] = Mix(codes[0], 2, codes[1], 1, 3);
        codes[3] = Mix(codes[0], 1, codes[1], 2, 3);
    }
    for (int i = 0; i < 16; ++i) {
        // Byte 4 + row holds that row's four 2-bit indices, lowest bits first. Pixel i is at row i
        // / 4 and column i % 4.
        pixels[i] = codes[(part[4 + i / 4] >> (2 * (i % 4))) & 3];
    }
}

void SetAlpha(std::uint32_t& pixel, int alpha) {
    pixel = (pixel & 0x00FFFFFF) | static_cast<std::uint32_t>(alpha) << 24;
}

void DecodeExplicitAlpha(const std::uint8_t* part, std::uint32_t* pixels) {
    for (int i = 0; i < 16; ++i) {
        // The low nibble comes first. Multiplying by 17 maps 0 to 15 onto 0 to 255 exactly, so 1
        // gives 17 and 15 gives 255.
        const int value = (part[i / 2] >> (4 * (i % 2))) & 15;
        SetAlpha(pixels[i], value * 17);
    }
}

void DecodeInterpolatedAlpha(const std::uint8_t* part, std::uint32_t* pixels) {
    const int a0 = part[0];
    const int a1 = part[1];
    int codes[8] = {a0, a1};
    // Eight interpolated levels apply when a0 > a1. For example, a0 200 and a1 60 give codes[2] =
    // (6 x 200 + 60) / 7 = 180. Otherwise there are six levels, plus 0 and 255.
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i) {
            codes[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        }
    } else {
        for (int i = 1; i <= 4; ++i) {
            codes[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        }
        codes[6] = 0;
        codes[7] = 255;
    }
    for (int group = 0; group < 2; ++group) {
        const std::uint8_t* bytes = part + 2 + 3 * group;
        // The 48 index bits are read as two 24-bit groups of eight pixels, 3 bits each, lowest
        // first.
        const std::uint32_t indices = bytes[0] | bytes[1] << 8 | bytes[2] << 16;
        for (int i = 0; i < 8; ++i) {
            SetAlpha(pixels[group * 8 + i], codes[(indices >> (3 * i)) & 7]);
        }
    }
}

// DXT3's alpha half: 4 bits per pixel, rounded to the nearest of the 16 levels.
void EncodeExplicitAlpha(const std::uint32_t* pixels, std::uint8_t* part) {
    for (int i = 0; i < 8; ++i) {
        const int first = static_cast<int>(pixels[2 * i] >> 24);
        const int second = static_cast<int>(pixels[2 * i + 1] >> 24);
        // Adding 8 before dividing by 17 rounds to the nearest level: 255 gives 15, 8 gives 0, and
        // 9 gives 1. The even pixel goes in the low nibble.
        part[i] = static_cast<std::uint8_t>((first + 8) / 17 | (second + 8) / 17 << 4);
    }
}

}  // namespace

void DecodeDXTBlock(D3DFORMAT format, const std::uint8_t* block, std::uint32_t* pixels) {
    if (format == D3DFMT_DXT1) {
        DecodeColours(block, true, pixels);
        return;
    }
    DecodeColours(block + 8, false, pixels);
    if (format == D3DFMT_DXT3) {
        DecodeExplicitAlpha(block, pixels);
    } else {
        DecodeInterpolatedAlpha(block, pixels);
    }
}

void EncodeDXTBlock(D3DFORMAT format, const std::uint32_t* pixels, std::uint8_t* block) {
    unsigned char rgba[64];
    for (int i = 0; i < 16; ++i) {
        // stb_dxt expects R, G, B, A bytes in that order.
        rgba[4 * i] = static_cast<unsigned char>(pixels[i] >> 16);
        rgba[4 * i + 1] = static_cast<unsigned char>(pixels[i] >> 8);
        rgba[4 * i + 2] = static_cast<unsigned char>(pixels[i]);
        rgba[4 * i + 3] = static_cast<unsigned char>(pixels[i] >> 24);
    }
    switch (format) {
        case D3DFMT_DXT1:
            // Opaque: DXT1's transparent code is not used.
            stb_compress_dxt_block(block, rgba, 0, STB_DXT_HIGHQUAL);
            break;
        case D3DFMT_DXT3:
            EncodeExplicitAlpha(pixels, block);
            // The colour block follows the 8 bytes of explicit alpha.
            stb_compress_dxt_block(block + 8, rgba, 0, STB_DXT_HIGHQUAL);
            break;
        default:
            // Any format other than DXT1 and DXT3 takes this path. With the alpha flag set,
            // stb_dxt writes its interpolated alpha block first and then the colour block, 16
            // bytes in all.
            stb_compress_dxt_block(block, rgba, 1, STB_DXT_HIGHQUAL);
            break;
    }
}

}  // namespace host::d3d8
