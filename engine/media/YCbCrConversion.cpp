#include "engine/media/YCbCrConversion.h"

#include <algorithm>
#include <array>

namespace kol::impl {

namespace {

// Per-value terms of the conversion in 15 fraction bits: 1.164, 1.596, 0.813,
// 0.391 and 2.018 times 32768, with the luma offset 16 and the chroma offset 128
// folded in.
struct ConversionTables {
    std::array<int32_t, 256> luma{};
    std::array<int32_t, 256> crToRed{};
    std::array<int32_t, 256> crToGreen{};
    std::array<int32_t, 256> cbToGreen{};
    std::array<int32_t, 256> cbToBlue{};

    ConversionTables() {
        for (int value = 0; value < 256; ++value) {
            luma[value] = 38142 * value - 610265;
            crToRed[value] = 52298 * value - 6694144;
            crToGreen[value] = 3409920 - 26640 * value;
            cbToGreen[value] = 1639936 - 12812 * value;
            cbToBlue[value] = 66126 * value - 8464128;
        }
    }
};

const ConversionTables& GetTables() {
    static const ConversionTables tables;
    return tables;
}

// A sum of at least 256 << 15 saturates at 255, a negative one at 0; the
// arithmetic shift keeps negative sums negative.
inline uint8_t ToChannel(int32_t sum) {
    return static_cast<uint8_t>(std::clamp(sum >> 15, 0, 255));
}

inline const uint8_t* Row(const YCbCrPlane& plane, int row) {
    return plane.data + plane.stride * row;
}

bool PlaneHolds(const YCbCrPlane& plane, int x, int y, int width, int height) {
    return plane.data != nullptr && x >= 0 && y >= 0 && width >= 0 && height >= 0 &&
           x + width <= plane.width && y + height <= plane.height;
}

}  // namespace

bool IsConvertible(const YCbCrPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0) {
        return false;
    }
    const int chromaX = picture.x / 2;
    const int chromaY = picture.y / 2;
    const int chromaWidth = (picture.x + picture.width - 1) / 2 - chromaX + 1;
    const int chromaHeight = (picture.y + picture.height - 1) / 2 - chromaY + 1;
    return PlaneHolds(picture.luma, picture.x, picture.y, picture.width, picture.height) &&
           PlaneHolds(picture.cb, chromaX, chromaY, chromaWidth, chromaHeight) &&
           PlaneHolds(picture.cr, chromaX, chromaY, chromaWidth, chromaHeight);
}

namespace {

// Walks one picture row in the pixels that share a chroma sample: a lone first
// pixel when the picture starts at an odd column, then pairs, then a lone last
// pixel. pixel(i, chroma) converts pixel i of the row with chroma column chroma.
template <typename Pixel>
inline void ForEachPixelOfRow(int x, int width, const Pixel& pixel) {
    int i = 0;
    int chroma = x / 2;
    if (x % 2 != 0) {
        pixel(0, chroma++);
        i = 1;
    }
    for (; i + 1 < width; i += 2, ++chroma) {
        pixel(i, chroma);
        pixel(i + 1, chroma);
    }
    if (i < width) {
        pixel(i, chroma);
    }
}

}  // namespace

void ConvertYCbCrToBGRA(const YCbCrPicture& picture, uint8_t* destination, ptrdiff_t destinationStride) {
    const ConversionTables& tables = GetTables();
    const int32_t* const lumaTable = tables.luma.data();
    const int32_t* const crToRed = tables.crToRed.data();
    const int32_t* const crToGreen = tables.crToGreen.data();
    const int32_t* const cbToGreen = tables.cbToGreen.data();
    const int32_t* const cbToBlue = tables.cbToBlue.data();
    for (int r = 0; r < picture.height; ++r) {
        const int lumaRow = picture.y + r;
        const uint8_t* __restrict luma = Row(picture.luma, lumaRow) + picture.x;
        const uint8_t* __restrict cb = Row(picture.cb, lumaRow / 2);
        const uint8_t* __restrict cr = Row(picture.cr, lumaRow / 2);
        uint8_t* __restrict out = destination + destinationStride * r;
        ForEachPixelOfRow(picture.x, picture.width, [&](int i, int chroma) {
            const int32_t y = lumaTable[luma[i]];
            uint8_t* pixel = out + 4 * i;
            pixel[0] = ToChannel(y + cbToBlue[cb[chroma]]);
            pixel[1] = ToChannel(y + crToGreen[cr[chroma]] + cbToGreen[cb[chroma]]);
            pixel[2] = ToChannel(y + crToRed[cr[chroma]]);
            pixel[3] = 255;
        });
    }
}

void ConvertYCbCrToLuminance(const YCbCrPicture& picture, uint8_t* destination, ptrdiff_t destinationStride) {
    for (int r = 0; r < picture.height; ++r) {
        const int lumaRow = picture.y + r;
        const uint8_t* __restrict luma = Row(picture.luma, lumaRow) + picture.x;
        const uint8_t* __restrict cr = Row(picture.cr, lumaRow / 2);
        uint8_t* __restrict out = destination + destinationStride * r;
        ForEachPixelOfRow(picture.x, picture.width, [&](int i, int chroma) {
            const int value = ((298 * luma[i]) >> 8) + ((409 * cr[chroma] - 56992) >> 8);
            out[i] = static_cast<uint8_t>(std::clamp(value, 0, 255));
        });
    }
}

}  // namespace kol::impl
