// Compiled for AVX2 (see CMakeLists.txt): called only where the processor runs it.
#include "engine/media/YCbCrKernels.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "engine/media/SimdYCbCrKernels.h"

namespace kol::impl {

namespace {

// Sixteen 16-bit lanes a vector, a block of 32 pixels. The unpacking and packing work
// within each 128-bit half: a vector of luma terms holds pixels from both halves of the
// block, the stores take them apart.
struct Avx2Lanes {
    static constexpr int kLanes = 16;
    using Vector = __m256i;

    static Vector LoadBytes(const uint8_t* bytes) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    }
    // Sixteen samples of each as pairs: samples 0-3 and 8-11 first, 4-7 and 12-15 second,
    // as WidenLow holds pixels 0-7 and 16-23 of the block, WidenHigh 8-15 and 24-31.
    static void LoadChroma(const uint8_t* cb, const uint8_t* cr, Vector& first, Vector& second) {
        const __m256i u = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cb)));
        const __m256i v = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cr)));
        const __m256i fourTimesV = _mm256_slli_epi16(v, 2);
        first = _mm256_unpacklo_epi16(u, fourTimesV);
        second = _mm256_unpackhi_epi16(u, fourTimesV);
    }
    static Vector PackBytes(Vector low, Vector high) { return _mm256_packus_epi16(low, high); }
    static void StoreBGRA(uint8_t* bgra, Vector blue, Vector green, Vector red) {
        const __m256i alpha = _mm256_set1_epi8(-1);
        const __m256i blueGreenLow = _mm256_unpacklo_epi8(blue, green);
        const __m256i blueGreenHigh = _mm256_unpackhi_epi8(blue, green);
        const __m256i redAlphaLow = _mm256_unpacklo_epi8(red, alpha);
        const __m256i redAlphaHigh = _mm256_unpackhi_epi8(red, alpha);
        const __m256i quarters[4] = {_mm256_unpacklo_epi16(blueGreenLow, redAlphaLow),
                                     _mm256_unpackhi_epi16(blueGreenLow, redAlphaLow),
                                     _mm256_unpacklo_epi16(blueGreenHigh, redAlphaHigh),
                                     _mm256_unpackhi_epi16(blueGreenHigh, redAlphaHigh)};
        for (int quarter = 0; quarter < 4; ++quarter) {
            auto* out = reinterpret_cast<__m128i*>(bgra + 16 * quarter);
            _mm_storeu_si128(out, _mm256_castsi256_si128(quarters[quarter]));
            _mm_storeu_si128(out + 4, _mm256_extracti128_si256(quarters[quarter], 1));
        }
    }

    static Vector WidenLow(Vector bytes) { return _mm256_unpacklo_epi8(bytes, _mm256_setzero_si256()); }
    static Vector WidenHigh(Vector bytes) { return _mm256_unpackhi_epi8(bytes, _mm256_setzero_si256()); }
    static Vector ShiftLeft16(Vector a, int bits) { return _mm256_slli_epi16(a, bits); }
    static Vector MultiplyAdd(Vector a, Vector b) { return _mm256_madd_epi16(a, b); }
    static Vector Add32(Vector a, Vector b) { return _mm256_add_epi32(a, b); }
    static Vector ShiftLeft32(Vector a, int bits) { return _mm256_slli_epi32(a, bits); }
    static Vector ShiftRight32(Vector a, int bits) { return _mm256_srli_epi32(a, bits); }
    static Vector Set32(int32_t value) { return _mm256_set1_epi32(value); }
    static Vector SetPairs(int16_t low, int16_t high) {
        return _mm256_set1_epi32(static_cast<int32_t>(
            static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16 | static_cast<uint16_t>(low)));
    }
    static Vector JoinHalves(Vector low, Vector high) { return _mm256_blend_epi16(low, high, 0xAA); }
};

}  // namespace

YCbCrBlockKernel FindAvx2YCbCrKernel() {
    return &simd::ConvertBlocks<Avx2Lanes>;
}

}  // namespace kol::impl

#else

namespace kol::impl {

YCbCrBlockKernel FindAvx2YCbCrKernel() {
    return nullptr;
}

}  // namespace kol::impl

#endif
