#include "engine/media/YCbCrConversion.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/core/base/SimdPath.h"
#include "engine/media/YCbCrKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "engine/media/SimdYCbCrKernels.h"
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

// Eight 16-bit lanes a vector, a block of 16 pixels, for SimdYCbCrKernels.h.
struct Sse2Lanes {
    static constexpr int kLanes = 8;
    using Vector = __m128i;

    static Vector LoadBytes(const uint8_t* bytes) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    }
    // Eight samples of each as pairs: 0-3 first, 4-7 second.
    static void LoadChroma(const uint8_t* cb, const uint8_t* cr, Vector& first, Vector& second) {
        const __m128i u =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb)), _mm_setzero_si128());
        const __m128i v =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr)), _mm_setzero_si128());
        const __m128i fourTimesV = _mm_slli_epi16(v, 2);
        first = _mm_unpacklo_epi16(u, fourTimesV);
        second = _mm_unpackhi_epi16(u, fourTimesV);
    }
    static Vector PackBytes(Vector low, Vector high) { return _mm_packus_epi16(low, high); }
    static void StoreBGRA(uint8_t* bgra, Vector blue, Vector green, Vector red) {
        const __m128i alpha = _mm_set1_epi8(-1);
        const __m128i blueGreenLow = _mm_unpacklo_epi8(blue, green);
        const __m128i blueGreenHigh = _mm_unpackhi_epi8(blue, green);
        const __m128i redAlphaLow = _mm_unpacklo_epi8(red, alpha);
        const __m128i redAlphaHigh = _mm_unpackhi_epi8(red, alpha);
        auto* out = reinterpret_cast<__m128i*>(bgra);
        _mm_storeu_si128(out, _mm_unpacklo_epi16(blueGreenLow, redAlphaLow));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(blueGreenLow, redAlphaLow));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(blueGreenHigh, redAlphaHigh));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(blueGreenHigh, redAlphaHigh));
    }

    static Vector WidenLow(Vector bytes) { return _mm_unpacklo_epi8(bytes, _mm_setzero_si128()); }
    static Vector WidenHigh(Vector bytes) { return _mm_unpackhi_epi8(bytes, _mm_setzero_si128()); }
    static Vector ShiftLeft16(Vector a, int bits) { return _mm_slli_epi16(a, bits); }
    static Vector MultiplyAdd(Vector a, Vector b) { return _mm_madd_epi16(a, b); }
    static Vector Add32(Vector a, Vector b) { return _mm_add_epi32(a, b); }
    static Vector ShiftLeft32(Vector a, int bits) { return _mm_slli_epi32(a, bits); }
    static Vector ShiftRight32(Vector a, int bits) { return _mm_srli_epi32(a, bits); }
    static Vector Set32(int32_t value) { return _mm_set1_epi32(value); }
    static Vector SetPairs(int16_t low, int16_t high) { return CoefficientPair(low, high); }
    // SSE2 has no 16-bit blend: the halves masked and joined.
    static Vector JoinHalves(Vector low, Vector high) {
        const __m128i highHalves = _mm_set1_epi32(static_cast<int>(0xFFFF0000));
        return _mm_or_si128(_mm_andnot_si128(highHalves, low), _mm_and_si128(high, highHalves));
    }
};

#endif

// The block kernel of the path, or of the widest path built into this program below it;
// the portable path converts pixel by pixel.
YCbCrBlockKernel GetBlockKernel(SimdPath path) {
    if (path == SimdPath::Avx2) {
        if (const YCbCrBlockKernel avx2 = FindAvx2YCbCrKernel()) {
            return avx2;
        }
    }
#if defined(__SSE2__)
    if (path != SimdPath::Portable) {
        return &simd::ConvertBlocks<Sse2Lanes>;
    }
#endif
    return nullptr;
}

// The rows (one, or two that share a chroma row) from picture column x: a lone first pixel
// on an odd column, then whole blocks, then the rest pixel by pixel.
void ConvertRowsToBGRA(const YCbCrRows& rows, int x, int width, YCbCrBlockKernel kernel) {
    const ConversionTables& tables = GetTables();
    const auto pixels = [&](int from, int to) {
        for (int row = 0; row < rows.count; ++row) {
            for (int i = from; i < to; ++i) {
                const int chroma = (x + i) / 2 - x / 2;
                const int32_t y = tables.luma[rows.luma[row][i]];
                uint8_t* bgra = rows.bgra[row] + 4 * i;
                bgra[0] = ToChannel(y + tables.cbToBlue[rows.cb[chroma]]);
                bgra[1] =
                    ToChannel(y + tables.crToGreen[rows.cr[chroma]] + tables.cbToGreen[rows.cb[chroma]]);
                bgra[2] = ToChannel(y + tables.crToRed[rows.cr[chroma]]);
                bgra[3] = 255;
            }
        }
    };
    const int first = x % 2;
    pixels(0, first);
    int done = first;
    if (kernel != nullptr) {
        YCbCrRows even = rows;
        for (int row = 0; row < rows.count; ++row) {
            even.luma[row] += first;
            even.bgra[row] += 4 * first;
        }
        even.cb += first;
        even.cr += first;
        done += kernel(even, width - first);
    }
    pixels(done, width);
}

}  // namespace

void ConvertYCbCrToBGRA(const YCbCrPicture& picture, uint8_t* destination, ptrdiff_t destinationStride) {
    const YCbCrBlockKernel kernel = GetBlockKernel(GetSimdPath());
    for (int r = 0; r < picture.height;) {
        const int lumaRow = picture.y + r;
        YCbCrRows rows;
        // A row on an even line shares its chroma row with the next.
        rows.count = lumaRow % 2 == 0 && r + 1 < picture.height ? 2 : 1;
        for (int row = 0; row < rows.count; ++row) {
            rows.luma[row] = Row(picture.luma, lumaRow + row) + picture.x;
            rows.bgra[row] = destination + destinationStride * (r + row);
        }
        rows.cb = Row(picture.cb, lumaRow / 2) + picture.x / 2;
        rows.cr = Row(picture.cr, lumaRow / 2) + picture.x / 2;
        ConvertRowsToBGRA(rows, picture.x, picture.width, kernel);
        r += rows.count;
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
