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
        // maskload reads only the lanes in the mask and gives zero in the others, which never
        // fault, so a span may end right at the end of its buffer.
        return _mm256_maskload_epi32(reinterpret_cast<const int*>(pixels), FirstLanes(count));
    }
    static void StorePart(std::uint32_t* pixels, Pixels value, int count) {
        // Pixels past count are left exactly as they were.
        _mm256_maskstore_epi32(reinterpret_cast<int*>(pixels), FirstLanes(count), value);
    }
    static Pixels Or(Pixels a, Pixels b) { return _mm256_or_si256(a, b); }
    static Pixels And(Pixels a, Pixels b) { return _mm256_and_si256(a, b); }
    static Pixels RepeatPixel(std::uint32_t pixel) { return _mm256_set1_epi32(static_cast<int>(pixel)); }
    // The texels of a window of kTexelWindow at the lanes' two places in it, picked from
    // the window loaded whole.
    [[gnu::always_inline]] static simd::PixelPair<Avx2Lanes> PickPairs(const std::uint32_t* window,
                                                                       Pixels first, Pixels second) {
        // The window is exactly two registers: texels 0 to 7 in low, 8 to 15 in high.
        static_assert(kTexelWindow == 2 * kPixels);
        const __m256i low = Load(window);
        const __m256i high = Load(window + kPixels);
        const __m256i lastLow = _mm256_set1_epi32(kPixels - 1);
        // permutevar8x32 uses only the low three bits of each index, so both registers are
        // permuted and the lanes whose index is above 7 take high's result. For example, index 10
        // picks high[2], which is window[10]. Indices must be 0 to 15.
        auto pick = [&](__m256i index) {
            const __m256 fromHigh = _mm256_castsi256_ps(_mm256_cmpgt_epi32(index, lastLow));
            return _mm256_castps_si256(
                _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(low, index)),
                                 _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(high, index)), fromHigh));
        };
        return {pick(first), pick(second)};
    }
    // The columns of the texels that the lanes read, for the rows to come: each pair of
    // texels loaded on its own where they lie side by side, each texel elsewhere.
    struct PairColumns {
        alignas(32) std::int32_t first[kPixels];
        alignas(32) std::int32_t second[kPixels];
        bool sideBySide;
    };
    static PairColumns FindPairs(Pixels first, Pixels second) {
        PairColumns found;
        const __m256i next = _mm256_add_epi32(first, _mm256_set1_epi32(1));
        // The pair is side by side only if every lane's second column is its first plus one.
        // movemask is -1 only when all 32 bytes compared equal.
        found.sideBySide = _mm256_movemask_epi8(_mm256_cmpeq_epi32(next, second)) == -1;
        // The columns go to aligned arrays so that each later row can read them lane by lane
        // without working them out again.
        _mm256_store_si256(reinterpret_cast<__m256i*>(found.first), first);
        _mm256_store_si256(reinterpret_cast<__m256i*>(found.second), second);
        return found;
    }
    static simd::PixelPair<Avx2Lanes> LoadPairs(const std::uint32_t* row, const PairColumns& columns) {
        // TwoPairs gives first0, second0, first1, second1. With lanes 0 and 1 in low's lower half,
        // 4 and 5 in its upper half, and 2, 3, 6, 7 in high, shuffle_ps picks the even elements of
        // each 128-bit half (the firsts 0 to 7 in order) and the odd ones (the seconds).
        if (columns.sideBySide) {
            const std::int32_t* at = columns.first;
            const __m256 low =
                _mm256_set_m128(TwoPairs(row + at[4], row + at[5]), TwoPairs(row + at[0], row + at[1]));
            const __m256 high =
                _mm256_set_m128(TwoPairs(row + at[6], row + at[7]), TwoPairs(row + at[2], row + at[3]));
            return {_mm256_castps_si256(_mm256_shuffle_ps(low, high, 0x88)),
                    _mm256_castps_si256(_mm256_shuffle_ps(low, high, 0xDD))};
        }
        // Otherwise each texel is read on its own, sixteen reads in all. Point sampling always
        // comes here, because there second equals first.
        auto load = [row](const std::int32_t* at) {
            return _mm256_setr_epi32(static_cast<int>(row[at[0]]), static_cast<int>(row[at[1]]),
                                     static_cast<int>(row[at[2]]), static_cast<int>(row[at[3]]),
                                     static_cast<int>(row[at[4]]), static_cast<int>(row[at[5]]),
                                     static_cast<int>(row[at[6]]), static_cast<int>(row[at[7]]));
        };
        return {load(columns.first), load(columns.second)};
    }
    static simd::WordPair<Avx2Lanes> Widen(Pixels pixels) {
        // Each 128-bit half is unpacked on its own. The low words hold pixels 0, 1, 4 and 5, the
        // high words hold 2, 3, 6 and 7, and each pixel has four words, B lowest.
        return {_mm256_unpacklo_epi8(pixels, _mm256_setzero_si256()),
                _mm256_unpackhi_epi8(pixels, _mm256_setzero_si256())};
    }
    // packus also works per half and clamps each word to 0..255, so the pixels come back in order
    // 0 to 7.
    static Pixels Narrow(Words low, Words high) { return _mm256_packus_epi16(low, high); }
    // In Widen's order: each 128-bit half on its own.
    static simd::WordPair<Avx2Lanes> RepeatPerPixel(Pixels values) {
        // Each pixel's 32-bit value is written twice, in the same pixel order as Widen. A value
        // whose two 16-bit halves are equal, such as a planned weight, then fills all four words
        // of its pixel.
        return {_mm256_unpacklo_epi32(values, values), _mm256_unpackhi_epi32(values, values)};
    }

    static Words Add(Words a, Words b) { return _mm256_add_epi16(a, b); }
    static Words Sub(Words a, Words b) { return _mm256_sub_epi16(a, b); }
    static Words MulLow(Words a, Words b) { return _mm256_mullo_epi16(a, b); }
    // Unsigned: the upper 16 bits of each 32-bit product.
    static Words MulHigh(Words a, Words b) { return _mm256_mulhi_epu16(a, b); }
    static Words ShiftLeft8(Words a) { return _mm256_slli_epi16(a, 8); }
    static Words ShiftRight8(Words a) { return _mm256_srli_epi16(a, 8); }

    static Pixels Ramp(std::int32_t step) {
        // Lane i gets step x i, keeping the low 32 bits. For example, a step of 0x8000 gives 0,
        // 0x8000, 0x10000 and so on.
        return _mm256_mullo_epi32(_mm256_set1_epi32(step), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }
    static Pixels GreaterThan32(Pixels a, Pixels b) { return _mm256_cmpgt_epi32(a, b); }
    static bool Same32(Pixels a, Pixels b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1; }
    static Pixels Add32(Pixels a, Pixels b) { return _mm256_add_epi32(a, b); }
    static Pixels Max32(Pixels a, Pixels b) { return _mm256_max_epi32(a, b); }
    static Pixels Min32(Pixels a, Pixels b) { return _mm256_min_epi32(a, b); }
    template <int Bits>
    static Pixels ShiftLeft32(Pixels a) {
        return _mm256_slli_epi32(a, Bits);
    }
    template <int Bits>
    static Pixels ShiftRight32(Pixels a) {
        return _mm256_srli_epi32(a, Bits);
    }
    template <int Bits>
    static Pixels ShiftRightSigned32(Pixels a) {
        return _mm256_srai_epi32(a, Bits);
    }
    static Words Splat(std::uint16_t value) { return _mm256_set1_epi16(static_cast<short>(value)); }
    static Words RepeatChannels(std::uint64_t channels) {
        // The 64-bit B, G, R, A words repeated once per pixel, the same layout Widen gives each
        // pixel.
        return _mm256_set1_epi64x(static_cast<long long>(channels));
    }
    static Words BroadcastAlpha(Words pixels) {
        // Copies each widened pixel's alpha word into its four words. The shuffle picks bytes only
        // within each 128-bit half, so the table is written out for both halves.
        const __m256i alphaBytes = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6,
                                                    7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
        return _mm256_shuffle_epi8(pixels, alphaBytes);
    }

private:
    static __m128 TwoPairs(const std::uint32_t* first, const std::uint32_t* second) {
        // Reads two adjacent texels at each address, so column + 1 must be readable at both.
        const __m128 low = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)));
        return _mm_loadh_pi(low, reinterpret_cast<const __m64*>(second));
    }
    static __m256i FirstLanes(int count) {
        // Lanes below count are all ones. For example, a count of 3 sets lanes 0, 1 and 2.
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    }
};

}  // namespace

const SpanKernels* FindAvx2SpanKernels() {
    // The kernel table built from the shared SIMD templates for these lanes.
    return &simd::kSpanKernels<Avx2Lanes>;
}

}  // namespace host::d3d8

#else

namespace host::d3d8 {

const SpanKernels* FindAvx2SpanKernels() {
    // The build has no AVX2, so callers must handle null.
    return nullptr;
}

}  // namespace host::d3d8

#endif
