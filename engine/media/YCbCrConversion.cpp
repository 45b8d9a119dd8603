#include "engine/media/YCbCrConversion.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Pixels converted together by one block step.
constexpr int kBlockPixels = 8;

// Walks one picture row in the pixels that share a chroma sample: a lone first
// pixel when the picture starts at an odd column, then blocks of kBlockPixels,
// then pairs, then a lone last pixel. block(i, chroma) converts kBlockPixels
// pixels from pixel i, pixel(i, chroma) one pixel with chroma column chroma.
template <typename Block, typename Pixel>
inline void ForEachPixelOfRow(int x, int width, const Block& block, const Pixel& pixel) {
    int i = 0;
    int chroma = x / 2;
    if (x % 2 != 0) {
        pixel(0, chroma++);
        i = 1;
    }
    for (; i + kBlockPixels <= width; i += kBlockPixels, chroma += kBlockPixels / 2) {
        block(i, chroma);
    }
    for (; i + 1 < width; i += 2, ++chroma) {
        pixel(i, chroma);
        pixel(i + 1, chroma);
    }
    if (i < width) {
        pixel(i, chroma);
    }
}

#if defined(__SSE2__)

// Four chroma samples, each repeated for the two pixels it covers, widened to
// 16 bits.
inline __m128i LoadChromaPairs(const uint8_t* chroma) {
    int32_t four = 0;
    std::memcpy(&four, chroma, sizeof(four));
    const __m128i bytes = _mm_cvtsi32_si128(four);
    return _mm_unpacklo_epi8(_mm_unpacklo_epi8(bytes, bytes), _mm_setzero_si128());
}

inline __m128i LoadLuma(const uint8_t* luma) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(luma)), _mm_setzero_si128());
}

// Two 16-bit coefficients for the pairs of a 32-bit lane: low x first + high x second.
inline __m128i CoefficientPair(int16_t first, int16_t second) {
    return _mm_set1_epi32(int32_t(uint32_t(uint16_t(second)) << 16 | uint16_t(first)));
}

// The eight sums shifted down by 15 and clamped to 0..255, in the low 8 bytes.
inline __m128i ToChannels(__m128i lumaLow, __m128i lumaHigh, __m128i termLow, __m128i termHigh) {
    const __m128i low = _mm_srai_epi32(_mm_add_epi32(lumaLow, termLow), 15);
    const __m128i high = _mm_srai_epi32(_mm_add_epi32(lumaHigh, termHigh), 15);
    const __m128i words = _mm_packs_epi32(low, high);
    return _mm_packus_epi16(words, words);
}

// The same integer sums as the tables, in 32-bit lanes, so the same bytes:
// 38142 x y as an unsigned 16-bit product, and each chroma term as a sum of
// 16-bit products whose coefficients add up to the table's (66126 = 3 x 22042,
// 52298 = 2 x 26149).
inline void ConvertBlockToBGRA(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, uint8_t* out) {
    const __m128i y = LoadLuma(luma);
    const __m128i lumaGain = _mm_set1_epi16(int16_t(38142 - 65536));
    const __m128i productLow = _mm_mullo_epi16(y, lumaGain);
    const __m128i productHigh = _mm_mulhi_epu16(y, lumaGain);
    const __m128i lumaOffset = _mm_set1_epi32(-610265);
    const __m128i lumaLow = _mm_add_epi32(_mm_unpacklo_epi16(productLow, productHigh), lumaOffset);
    const __m128i lumaHigh = _mm_add_epi32(_mm_unpackhi_epi16(productLow, productHigh), lumaOffset);

    const __m128i offset = _mm_set1_epi16(128);
    const __m128i u = _mm_sub_epi16(LoadChromaPairs(cb), offset);
    const __m128i v = _mm_sub_epi16(LoadChromaPairs(cr), offset);
    const __m128i u2 = _mm_add_epi16(u, u);
    const __m128i blueGain = _mm_set1_epi16(22042);
    const __m128i redGain = _mm_set1_epi16(26149);
    const __m128i greenGains = CoefficientPair(-26640, -12812);

    const __m128i blue = ToChannels(lumaLow, lumaHigh, _mm_madd_epi16(_mm_unpacklo_epi16(u, u2), blueGain),
                                    _mm_madd_epi16(_mm_unpackhi_epi16(u, u2), blueGain));
    const __m128i green = ToChannels(lumaLow, lumaHigh, _mm_madd_epi16(_mm_unpacklo_epi16(v, u), greenGains),
                                     _mm_madd_epi16(_mm_unpackhi_epi16(v, u), greenGains));
    const __m128i red = ToChannels(lumaLow, lumaHigh, _mm_madd_epi16(_mm_unpacklo_epi16(v, v), redGain),
                                   _mm_madd_epi16(_mm_unpackhi_epi16(v, v), redGain));

    const __m128i blueGreen = _mm_unpacklo_epi8(blue, green);
    const __m128i redAlpha = _mm_unpacklo_epi8(red, _mm_set1_epi8(-1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(blueGreen, redAlpha));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(blueGreen, redAlpha));
}

// (298 x y) >> 8 as the high half of (y << 8) x 298; 409 x v - 56992 as
// 409 x v + 1781 x -32.
inline void ConvertBlockToLuminance(const uint8_t* luma, const uint8_t* cr, uint8_t* out) {
    const __m128i lumaTerm = _mm_mulhi_epu16(_mm_slli_epi16(LoadLuma(luma), 8), _mm_set1_epi16(298));
    const __m128i v = LoadChromaPairs(cr);
    const __m128i minus32 = _mm_set1_epi16(-32);
    const __m128i gains = CoefficientPair(409, 1781);
    const __m128i chromaLow = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(v, minus32), gains), 8);
    const __m128i chromaHigh = _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(v, minus32), gains), 8);
    const __m128i sum = _mm_add_epi16(lumaTerm, _mm_packs_epi32(chromaLow, chromaHigh));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(sum, sum));
}

#endif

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
        const auto pixel = [&](int i, int chroma) {
            const int32_t y = lumaTable[luma[i]];
            uint8_t* bgra = out + 4 * i;
            bgra[0] = ToChannel(y + cbToBlue[cb[chroma]]);
            bgra[1] = ToChannel(y + crToGreen[cr[chroma]] + cbToGreen[cb[chroma]]);
            bgra[2] = ToChannel(y + crToRed[cr[chroma]]);
            bgra[3] = 255;
        };
#if defined(__SSE2__)
        const auto block = [&](int i, int chroma) {
            ConvertBlockToBGRA(luma + i, cb + chroma, cr + chroma, out + 4 * i);
        };
#else
        const auto block = [&](int i, int chroma) {
            for (int k = 0; k < kBlockPixels; ++k) {
                pixel(i + k, chroma + k / 2);
            }
        };
#endif
        ForEachPixelOfRow(picture.x, picture.width, block, pixel);
    }
}

void ConvertYCbCrToLuminance(const YCbCrPicture& picture, uint8_t* destination, ptrdiff_t destinationStride) {
    for (int r = 0; r < picture.height; ++r) {
        const int lumaRow = picture.y + r;
        const uint8_t* __restrict luma = Row(picture.luma, lumaRow) + picture.x;
        const uint8_t* __restrict cr = Row(picture.cr, lumaRow / 2);
        uint8_t* __restrict out = destination + destinationStride * r;
        const auto pixel = [&](int i, int chroma) {
            const int value = ((298 * luma[i]) >> 8) + ((409 * cr[chroma] - 56992) >> 8);
            out[i] = static_cast<uint8_t>(std::clamp(value, 0, 255));
        };
#if defined(__SSE2__)
        const auto block = [&](int i, int chroma) {
            ConvertBlockToLuminance(luma + i, cr + chroma, out + i);
        };
#else
        const auto block = [&](int i, int chroma) {
            for (int k = 0; k < kBlockPixels; ++k) {
                pixel(i + k, chroma + k / 2);
            }
        };
#endif
        ForEachPixelOfRow(picture.x, picture.width, block, pixel);
    }
}

}  // namespace kol::impl
