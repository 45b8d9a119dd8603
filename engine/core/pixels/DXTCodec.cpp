#include "engine/core/pixels/DXTCodec.h"

#include <stb/stb_dxt.h>

#include <algorithm>

#include "engine/core/base/ByteOrder.h"

namespace kol {

namespace {

constexpr int kBlockSide = 4;
// DXT1's one bit of alpha: below this a pixel counts as transparent.
constexpr uint8_t kOpaqueAlpha = 128;
constexpr int kTransparentCode = 3;

int BlockBytes(DXTFormat format) {
    return format == DXTFormat::DXT1 ? 8 : 16;
}

PixelRGBA WidenRGB565(uint16_t value) {
    const int r5 = value >> 11;
    const int g6 = (value >> 5) & 63;
    const int b5 = value & 31;
    return {static_cast<uint8_t>(r5 << 3 | r5 >> 2), static_cast<uint8_t>(g6 << 2 | g6 >> 4),
            static_cast<uint8_t>(b5 << 3 | b5 >> 2), 255};
}

// (weight0 x c0 + weight1 x c1) / divisor for red, green and blue; opaque.
PixelRGBA Blend(const PixelRGBA& c0, int weight0, const PixelRGBA& c1, int weight1, int divisor) {
    auto mix = [&](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>((weight0 * a + weight1 * b) / divisor);
    };
    return {mix(c0.red, c1.red), mix(c0.green, c1.green), mix(c0.blue, c1.blue), 255};
}

bool IsThreeColourMode(uint16_t value0, uint16_t value1) {
    return value0 <= value1;
}

// The four codes of a colour part's end points. The three-colour mode (DXT1
// only) has a mid colour and transparent black.
void MakeColourCodes(uint16_t value0, uint16_t value1, bool allowThreeColour, PixelRGBA (&codes)[4]) {
    codes[0] = WidenRGB565(value0);
    codes[1] = WidenRGB565(value1);
    if (allowThreeColour && IsThreeColourMode(value0, value1)) {
        codes[2] = Blend(codes[0], 1, codes[1], 1, 2);
        codes[3] = {0, 0, 0, 0};
    } else {
        codes[2] = Blend(codes[0], 2, codes[1], 1, 3);
        codes[3] = Blend(codes[0], 1, codes[1], 2, 3);
    }
}

// The 8-byte colour part: two RGB565 end points, then one byte of 2-bit
// indices per row, the leftmost pixel in the lowest bits.
void DecodeColourPart(const uint8_t* colourPart, bool allowThreeColour, DXTBlockPixels& pixels) {
    PixelRGBA codes[4];
    MakeColourCodes(ReadLittleEndian16(colourPart), ReadLittleEndian16(colourPart + 2), allowThreeColour,
                    codes);
    for (int row = 0; row < kBlockSide; ++row) {
        const uint8_t indices = colourPart[4 + row];
        for (int column = 0; column < kBlockSide; ++column) {
            pixels[row * kBlockSide + column] = codes[(indices >> (2 * column)) & 3];
        }
    }
}

// DXT3's alpha part: 4 bits per pixel, the low nibble first, scaled by 17.
void DecodeExplicitAlpha(const uint8_t* alphaPart, DXTBlockPixels& pixels) {
    for (int i = 0; i < 16; ++i) {
        const uint8_t pair = alphaPart[i / 2];
        const int value = i % 2 == 0 ? pair & 15 : pair >> 4;
        pixels[i].alpha = static_cast<uint8_t>(value * 17);
    }
}

// DXT5's alpha part: two end points, then 3-bit indices in two groups of
// three bytes, each a little-endian 24-bit number.
void DecodeInterpolatedAlpha(const uint8_t* alphaPart, DXTBlockPixels& pixels) {
    const int a0 = alphaPart[0];
    const int a1 = alphaPart[1];
    int codes[8] = {a0, a1};
    if (a1 < a0) {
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
        const uint8_t* bytes = alphaPart + 2 + 3 * group;
        const uint32_t indices = bytes[0] | bytes[1] << 8 | bytes[2] << 16;
        for (int i = 0; i < 8; ++i) {
            pixels[group * 8 + i].alpha = static_cast<uint8_t>(codes[(indices >> (3 * i)) & 7]);
        }
    }
}

using StbBlock = unsigned char[64];

void ToStbBlock(const DXTBlockPixels& pixels, StbBlock& rgba) {
    for (int i = 0; i < 16; ++i) {
        rgba[4 * i] = pixels[i].red;
        rgba[4 * i + 1] = pixels[i].green;
        rgba[4 * i + 2] = pixels[i].blue;
        rgba[4 * i + 3] = pixels[i].alpha;
    }
}

// A four-colour colour part; the alphas are not looked at.
void EncodeOpaqueColourPart(const DXTBlockPixels& pixels, uint8_t* colourPart) {
    StbBlock rgba;
    ToStbBlock(pixels, rgba);
    stb_compress_dxt_block(colourPart, rgba, 0, STB_DXT_HIGHQUAL);
}

bool IsTransparent(const PixelRGBA& pixel) {
    return pixel.alpha < kOpaqueAlpha;
}

int ColourDistance(const PixelRGBA& a, const PixelRGBA& b) {
    const int red = a.red - b.red;
    const int green = a.green - b.green;
    const int blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

// The nearest of the three colour codes of the three-colour mode.
int NearestOpaqueCode(const PixelRGBA& pixel, const PixelRGBA (&codes)[4]) {
    int nearest = 0;
    for (int code = 1; code < kTransparentCode; ++code) {
        if (ColourDistance(pixel, codes[code]) < ColourDistance(pixel, codes[nearest])) {
            nearest = code;
        }
    }
    return nearest;
}

// The end points of a three-colour block, colour 0 not above colour 1: those
// the four-colour encoder finds for the opaque pixels, with each transparent
// pixel given the first opaque pixel's colour so that it pulls no end point.
void FindThreeColourEndPoints(const DXTBlockPixels& pixels, uint16_t& value0, uint16_t& value1) {
    const auto firstOpaque = std::find_if(pixels.begin(), pixels.end(),
                                          [](const PixelRGBA& pixel) { return !IsTransparent(pixel); });
    if (firstOpaque == pixels.end()) {
        value0 = value1 = 0;
        return;
    }
    DXTBlockPixels opaque = pixels;
    std::replace_if(opaque.begin(), opaque.end(), IsTransparent, *firstOpaque);
    uint8_t colourPart[8];
    EncodeOpaqueColourPart(opaque, colourPart);
    const uint16_t first = ReadLittleEndian16(colourPart);
    const uint16_t second = ReadLittleEndian16(colourPart + 2);
    value0 = std::min(first, second);
    value1 = std::max(first, second);
}

// DXT1's three-colour mode: transparent pixels take the transparent code, the
// others the nearest of the two end points and their mid colour.
void EncodeThreeColourPart(const DXTBlockPixels& pixels, uint8_t* colourPart) {
    uint16_t value0 = 0;
    uint16_t value1 = 0;
    FindThreeColourEndPoints(pixels, value0, value1);
    PixelRGBA codes[4];
    MakeColourCodes(value0, value1, true, codes);
    colourPart[0] = static_cast<uint8_t>(value0);
    colourPart[1] = static_cast<uint8_t>(value0 >> 8);
    colourPart[2] = static_cast<uint8_t>(value1);
    colourPart[3] = static_cast<uint8_t>(value1 >> 8);
    for (int row = 0; row < kBlockSide; ++row) {
        int indices = 0;
        for (int column = 0; column < kBlockSide; ++column) {
            const PixelRGBA& pixel = pixels[row * kBlockSide + column];
            const int code = IsTransparent(pixel) ? kTransparentCode : NearestOpaqueCode(pixel, codes);
            indices |= code << (2 * column);
        }
        colourPart[4 + row] = static_cast<uint8_t>(indices);
    }
}

void EncodeDXT1(const DXTBlockPixels& pixels, uint8_t* block) {
    if (std::any_of(pixels.begin(), pixels.end(), IsTransparent)) {
        EncodeThreeColourPart(pixels, block);
    } else {
        EncodeOpaqueColourPart(pixels, block);
    }
}

// DXT3's alpha part: each alpha rounded to the nearest of the 16 levels.
void EncodeExplicitAlpha(const DXTBlockPixels& pixels, uint8_t* alphaPart) {
    for (int i = 0; i < 8; ++i) {
        const int first = pixels[2 * i].alpha;
        const int second = pixels[2 * i + 1].alpha;
        alphaPart[i] = static_cast<uint8_t>((first + 8) / 17 | (second + 8) / 17 << 4);
    }
}

void EncodeDXT5(const DXTBlockPixels& pixels, uint8_t* block) {
    StbBlock rgba;
    ToStbBlock(pixels, rgba);
    stb_compress_dxt_block(block, rgba, 1, STB_DXT_HIGHQUAL);
}

}  // namespace

uint64_t GetDXTDataSize(int width, int height, DXTFormat format) {
    const uint64_t across = (static_cast<uint64_t>(std::max(width, 0)) + 3) / kBlockSide;
    const uint64_t down = (static_cast<uint64_t>(std::max(height, 0)) + 3) / kBlockSide;
    return across * down * static_cast<uint64_t>(BlockBytes(format));
}

void DecompressDXTBlock(const uint8_t* block, DXTFormat format, DXTBlockPixels& pixels) {
    if (format == DXTFormat::DXT1) {
        DecodeColourPart(block, true, pixels);
        return;
    }
    DecodeColourPart(block + 8, false, pixels);
    if (format == DXTFormat::DXT3) {
        DecodeExplicitAlpha(block, pixels);
    } else {
        DecodeInterpolatedAlpha(block, pixels);
    }
}

void CompressDXTBlock(const DXTBlockPixels& pixels, DXTFormat format, uint8_t* block) {
    switch (format) {
        case DXTFormat::DXT1:
            EncodeDXT1(pixels, block);
            break;
        case DXTFormat::DXT3:
            EncodeExplicitAlpha(pixels, block);
            EncodeOpaqueColourPart(pixels, block + 8);
            break;
        case DXTFormat::DXT5:
            EncodeDXT5(pixels, block);
            break;
    }
}

void DecompressDXTImage(uint8_t* destination, int width, int height, const uint8_t* source,
                        DXTFormat format) {
    const int across = width / kBlockSide + (width % kBlockSide != 0 ? 1 : 0);
    const int down = height / kBlockSide + (height % kBlockSide != 0 ? 1 : 0);
    const int blockBytes = BlockBytes(format);
    DXTBlockPixels pixels;
    for (int blockRow = 0; blockRow < down; ++blockRow) {
        for (int blockColumn = 0; blockColumn < across; ++blockColumn) {
            DecompressDXTBlock(source, format, pixels);
            source += blockBytes;
            const int left = blockColumn * kBlockSide;
            const int top = blockRow * kBlockSide;
            for (int row = 0; row < kBlockSide && top + row < height; ++row) {
                for (int column = 0; column < kBlockSide && left + column < width; ++column) {
                    const PixelRGBA& pixel = pixels[row * kBlockSide + column];
                    uint8_t* out = destination + (static_cast<size_t>(top + row) * width + left + column) * 4;
                    out[0] = pixel.red;
                    out[1] = pixel.green;
                    out[2] = pixel.blue;
                    out[3] = pixel.alpha;
                }
            }
        }
    }
}

}  // namespace kol
