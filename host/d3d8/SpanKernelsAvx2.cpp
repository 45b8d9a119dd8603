// Compiled for AVX2 (see CMakeLists.txt): called only where the processor runs it.
#include "host/d3d8/SpanKernels.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include "host/d3d8/SimdSpanKernels.h"

namespace host::d3d8 {

namespace {

// Eight pixels a step in two registers of sixteen 16-bit lanes. Widen and Narrow work
// within each 128-bit half, so Narrow puts back in order what Widen took apart.
struct Avx2Lanes {
    static constexpr int kPixels = 8;
    using Pixels = __m256i;
    using Words = __m256i;

    static Pixels Load(const std::uint32_t* pixels) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    }
    static void Store(std::uint32_t* pixels, Pixels value) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), value);
    }
    // The first count pixels (fewer than kPixels), through a mask of those lanes.
    static Pixels LoadPart(const std::uint32_t* pixels, int count) {
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(pixels), FirstLanes(count));
    }
    static void StorePart(std::uint32_t* pixels, Pixels value, int count) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(pixels), FirstLanes(count), value);
    }
    static Pixels Or(Pixels a, Pixels b) { return _mm256_or_si256(a, b); }
    static Pixels RepeatPixel(std::uint32_t pixel) { return _mm256_set1_epi32(static_cast<int>(pixel)); }
    static simd::WordPair<Avx2Lanes> Widen(Pixels pixels) {
        return {_mm256_unpacklo_epi8(pixels, _mm256_setzero_si256()),
                _mm256_unpackhi_epi8(pixels, _mm256_setzero_si256())};
    }
    static Pixels Narrow(Words low, Words high) { return _mm256_packus_epi16(low, high); }

    static Words Add(Words a, Words b) { return _mm256_add_epi16(a, b); }
    static Words Sub(Words a, Words b) { return _mm256_sub_epi16(a, b); }
    static Words MulLow(Words a, Words b) { return _mm256_mullo_epi16(a, b); }
    static Words MulHigh(Words a, Words b) { return _mm256_mulhi_epu16(a, b); }
    static Words Splat(std::uint16_t value) { return _mm256_set1_epi16(static_cast<short>(value)); }
    static Words RepeatChannels(std::uint64_t channels) {
        return _mm256_set1_epi64x(static_cast<long long>(channels));
    }
    static Words BroadcastAlpha(Words pixels) {
        const __m256i alphaBytes = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6,
                                                    7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
        return _mm256_shuffle_epi8(pixels, alphaBytes);
    }

private:
    static __m256i FirstLanes(int count) {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }
};

}  // namespace

const SpanKernels* FindAvx2SpanKernels() {
    return &simd::kSpanKernels<Avx2Lanes>;
}

}  // namespace host::d3d8

#else

namespace host::d3d8 {

const SpanKernels* FindAvx2SpanKernels() {
    return nullptr;
}

}  // namespace host::d3d8

#endif
