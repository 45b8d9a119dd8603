/*
 * The per-pixel portable span kernels live here and, when SSE2 is available, so do the four-pixel
 * SSE2 lanes that instantiate the shared SIMD template; GetSpanKernels picks one of these tables
 * by SIMD path. MakeSpanShading packs a modulate chain into four 16-bit lanes per value, the form
 * both Shade and the SIMD Chain read. PlanWalk precomputes, per kPlanStep pixels, each lane's two
 * columns and weight, which a FilterRow kernel then uses to filter a texture row along the walk.
 * The portable sampled and filtered kernels gather texels into a 64-entry buffer and hand it to
 * the write or alpha-over kernel.
 */
#include "host/d3d8/SpanKernels.h"

#include <algorithm>
#include <array>
#include <limits>

#include "host/d3d8/PixelPipeline.h"

#if defined(__SSE2__)
#include <emmintrin.h>

#include "host/d3d8/SimdSpanKernels.h"
#endif

namespace host::d3d8 {

namespace {

// The portable kernels: a pixel at a time, by the pipeline's own arithmetic.
std::uint32_t Shade(const SpanShading& shading, std::uint32_t texel) {
    std::uint32_t result = 0;
    // Each of the four bytes is shaded on its own, against the matching 16-bit lane (bits 16 x
    // channel) of every packed factor and of the constants.
    for (int channel = 0; channel < 4; ++channel) {
        auto lane = [channel](std::uint64_t lanes) {
            return static_cast<std::uint32_t>(lanes >> (channel * 16) & 0xFFFF);
        };
        std::uint32_t value = texel >> (channel * 8) & 255;
        for (int step = 0; step < shading.steps; ++step) {
            value = Divide255(value * lane(shading.factors[step]));
        }
        // The result starts at zero, so each channel is ORed into its own byte.
        result |= (value + lane(shading.constants)) << (channel * 8);
    }
    return result;
}

template <typename Paint>
void ForEachPixel(const std::uint32_t* texels, std::uint32_t* row, int count, const Paint& paint) {
    for (int i = 0; i < count; ++i) {
        // paint gets the texel and the pixel as it was; texels and row both need count entries.
        row[i] = paint(texels[i], row[i]);
    }
}

void PortableWrite(const SpanShading& shading, const std::uint32_t* texels, std::uint32_t* row, int count) {
    ForEachPixel(texels, row, count,
                 [&](std::uint32_t texel, std::uint32_t) { return Shade(shading, texel) | shading.fill; });
}

void PortableAlphaOver(const SpanShading& shading, const std::uint32_t* texels, std::uint32_t* row,
                       int count) {
    ForEachPixel(texels, row, count, [&](std::uint32_t texel, std::uint32_t old) {
        // Fill is ORed after the blend, so its bits are set in the stored pixel whatever the blend
        // gives.
        return BlendAlphaOver(Shade(shading, texel), old) | shading.fill;
    });
}

// The texel of pixel i, as RowSampling describes it.
std::uint32_t Sample(const RowSampling& sampling, int i) {
    // The column is masked by columnMask, which wraps it, and then clamped into lowestColumn to
    // highestColumn.
    auto address = [&sampling](std::int32_t column) {
        return std::min(std::max(column & sampling.columnMask, sampling.lowestColumn),
                        sampling.highestColumn);
    };
    // Position is 16.16: bits 16 and up count columns from firstColumn, and bits 8 to 15 weight
    // the second texel. For example, fraction 0x8000, step 0x18000 and i 2 give 0x38000: column
    // firstColumn + 3, weight 128.
    const std::int32_t position =
        sampling.fraction + i * sampling.step + (i >= sampling.restart ? sampling.restartShift : 0);
    const std::int32_t column = sampling.firstColumn + (position >> 16);
    const std::int32_t first = address(column);
    const std::int32_t second = address(column + sampling.pairOffset);
    const std::uint32_t weight = static_cast<std::uint32_t>(position >> 8) & 255;
    // Both rows are lerped with the same horizontal weight, and the results are then blended by
    // rowWeight.
    const std::uint32_t upper = Sampler::Lerp(sampling.upper[first], sampling.upper[second], weight);
    const std::uint32_t lower = Sampler::Lerp(sampling.lower[first], sampling.lower[second], weight);
    return Sampler::Lerp(upper, lower, sampling.rowWeight);
}

// The texel of pixel i from rows filtered along the walk: past the restart, where the
// shift moves the pixel's column or weight, sampled.
std::uint32_t Filtered(const FilteredTexels& texels, int i) {
    const RowSampling& sampling = *texels.sampling;
    // Without restartShift, as in PlanWalk's walk, which the filtered rows follow.
    const std::int32_t position = sampling.fraction + i * sampling.step;
    // Only bits 8 and up decide column and weight: a position of 0x1210 shifted by 0x40 gives
    // 0x1250, still 0x12, so the filtered texel stands.
    if (i >= sampling.restart && (position >> 8) != ((position + sampling.restartShift) >> 8)) {
        return Sample(sampling, i);
    }
    // upper and lower are indexed by pixel, one filtered texel per pixel from the span's start.
    return Sampler::Lerp(texels.upper[i], texels.lower[i], sampling.rowWeight);
}

// Paints count pixels with a portable kernel from the texels texel(i) gives, in parts.
template <typename Texel>
void PaintFrom(const Texel& texel, std::uint32_t* row, int count, SpanKernel paint,
               const SpanShading& shading) {
    // Parts bound the stack buffer; count 150 is painted as 64, 64 and 22.
    constexpr int kPart = 64;
    std::array<std::uint32_t, kPart> texels;
    for (int done = 0; done < count; done += kPart) {
        const int part = std::min(count - done, kPart);
        for (int i = 0; i < part; ++i) {
            texels[i] = texel(done + i);
        }
        // row + done keeps texels[i] against pixel done + i, which the alpha-over kernel reads.
        paint(shading, texels.data(), row + done, part);
    }
}

// The kernel is a template argument, so each instantiation fits the SampledSpanKernel signature
// without storing a pointer.
template <SpanKernel Paint>
void PortableSampled(const SpanShading& shading, const RowSampling& sampling, std::uint32_t* row, int count) {
    PaintFrom([&sampling](int i) { return Sample(sampling, i); }, row, count, Paint, shading);
}

template <SpanKernel Paint>
void PortableFiltered(const SpanShading& shading, const FilteredTexels& texels, std::uint32_t* row,
                      int count) {
    PaintFrom([&texels](int i) { return Filtered(texels, i); }, row, count, Paint, shading);
}

void PortableFilterRow(const PlannedStep* steps, int stepCount, const std::uint32_t* row,
                       std::uint32_t* filtered) {
    for (int at = 0; at < stepCount; ++at) {
        const PlannedStep& step = steps[at];
        // With no window, first and second hold row columns, as PlanWalk leaves them, so indexing
        // starts at row.
        const std::uint32_t* window = row + (step.windowStart != kNoWindow ? step.windowStart : 0);
        for (int lane = 0; lane < kPlanStep; ++lane) {
            filtered[at * kPlanStep + lane] =
                Sampler::Lerp(window[step.first[lane]], window[step.second[lane]], step.weights[lane] & 255);
        }
    }
}

template <typename Kernel>
constexpr ChainForms<Kernel> EveryForm(Kernel kernel) {
    // Portable kernels read steps and constants from shading at run time, so every step count,
    // with or without constants, gets the same function.
    return {{{kernel, kernel}, {kernel, kernel}, {kernel, kernel}, {kernel, kernel}}};
}

// One kernel of each kind serves every form of chain.
constexpr SpanKernels kPortableKernels = {
    EveryForm<SpanKernel>(&PortableWrite),
    EveryForm<SpanKernel>(&PortableAlphaOver),
    EveryForm<SampledSpanKernel>(&PortableSampled<&PortableWrite>),
    EveryForm<SampledSpanKernel>(&PortableSampled<&PortableAlphaOver>),
    EveryForm<FilteredSpanKernel>(&PortableFiltered<&PortableWrite>),
    EveryForm<FilteredSpanKernel>(&PortableFiltered<&PortableAlphaOver>),
    &PortableFilterRow};

#if defined(__SSE2__)

// Four pixels a step in two registers of eight 16-bit lanes.
struct Sse2Lanes {
    // Pixels are four 32-bit pixels; Words are eight 16-bit lanes, two pixels' channels after
    // Widen.
    static constexpr int kPixels = 4;
    using Pixels = __m128i;
    using Words = __m128i;

    static Pixels Load(const std::uint32_t* pixels) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    }
    static void Store(std::uint32_t* pixels, Pixels value) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value);
    }
    // The first count pixels, one to three.
    static Pixels LoadPart(const std::uint32_t* pixels, int count) {
        // Count 1 loads 32 bits, and 2 or 3 load 64 bits, with the third pixel put in lane 2.
        // Lanes past count are zero, and nothing past count is read.
        const __m128i first =
            count == 1 ? One(pixels[0]) : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels));
        return count == 3 ? _mm_unpacklo_epi64(first, One(pixels[2])) : first;
    }
    static void StorePart(std::uint32_t* pixels, Pixels value, int count) {
        // Exactly count pixels are written, so pixels past the span are left as they were.
        if (count == 1) {
            pixels[0] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(value));
            return;
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels), value);
        if (count == 3) {
            pixels[2] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(value, 8)));
        }
    }
    static Pixels Or(Pixels a, Pixels b) { return _mm_or_si128(a, b); }
    static Pixels And(Pixels a, Pixels b) { return _mm_and_si128(a, b); }
    static Pixels RepeatPixel(std::uint32_t pixel) { return _mm_set1_epi32(static_cast<int>(pixel)); }
    // The texels of a window at the lanes' two places in it.
    static simd::PixelPair<Sse2Lanes> PickPairs(const std::uint32_t* window, Pixels first, Pixels second) {
        // SSE2 has no gather, so picking from a window takes the same scalar loads as reading a
        // row.
        return LoadPairs(window, FindPairs(first, second));
    }
    // The columns of the texels that the lanes read, for the rows to come.
    struct PairColumns {
        // Aligned for the _mm_store_si128 calls in FindPairs.
        alignas(16) std::int32_t first[kPixels];
        alignas(16) std::int32_t second[kPixels];
    };
    static PairColumns FindPairs(Pixels first, Pixels second) {
        PairColumns found;
        _mm_store_si128(reinterpret_cast<__m128i*>(found.first), first);
        _mm_store_si128(reinterpret_cast<__m128i*>(found.second), second);
        return found;
    }
    static simd::PixelPair<Sse2Lanes> LoadPairs(const std::uint32_t* row, const PairColumns& columns) {
        auto load = [row](const std::int32_t* at) {
            // Scalar gather: each lane's column indexes row directly, so callers pass columns
            // already clamped.
            return _mm_setr_epi32(static_cast<int>(row[at[0]]), static_cast<int>(row[at[1]]),
                                  static_cast<int>(row[at[2]]), static_cast<int>(row[at[3]]));
        };
        return {load(columns.first), load(columns.second)};
    }
    static simd::WordPair<Sse2Lanes> Widen(Pixels pixels) {
        // Unpacking against zero widens each byte to a 16-bit lane: low holds pixels 0 and 1, high
        // pixels 2 and 3.
        return {_mm_unpacklo_epi8(pixels, _mm_setzero_si128()),
                _mm_unpackhi_epi8(pixels, _mm_setzero_si128())};
    }
    // packus saturates each lane to 0 to 255, so a channel sum of 300 stores 255.
    static Pixels Narrow(Words low, Words high) { return _mm_packus_epi16(low, high); }
    static simd::WordPair<Sse2Lanes> RepeatPerPixel(Pixels values) {
        // Each 32-bit value fills its pixel's four 16-bit lanes; a weight built as w | w << 16
        // lands on all four channels.
        return {_mm_unpacklo_epi32(values, values), _mm_unpackhi_epi32(values, values)};
    }

    static Words Add(Words a, Words b) { return _mm_add_epi16(a, b); }
    static Words Sub(Words a, Words b) { return _mm_sub_epi16(a, b); }
    static Words MulLow(Words a, Words b) { return _mm_mullo_epi16(a, b); }
    // Unsigned high half, which Divide255 needs for sums up to 65535.
    static Words MulHigh(Words a, Words b) { return _mm_mulhi_epu16(a, b); }
    static Words ShiftLeft8(Words a) { return _mm_slli_epi16(a, 8); }
    static Words ShiftRight8(Words a) { return _mm_srli_epi16(a, 8); }

    static Pixels Ramp(std::int32_t step) { return _mm_setr_epi32(0, step, 2 * step, 3 * step); }
    static Pixels GreaterThan32(Pixels a, Pixels b) { return _mm_cmpgt_epi32(a, b); }
    // movemask gives one bit per byte; 0xFFFF means all four 32-bit lanes compared equal.
    static bool Same32(Pixels a, Pixels b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
    static Pixels Add32(Pixels a, Pixels b) { return _mm_add_epi32(a, b); }
    // SSE2 has no 32-bit minimum and maximum: the greater lanes picked by a comparison.
    static Pixels Max32(Pixels a, Pixels b) { return Pick(_mm_cmpgt_epi32(a, b), a, b); }
    static Pixels Min32(Pixels a, Pixels b) { return Pick(_mm_cmpgt_epi32(a, b), b, a); }
    template <int Bits>
    static Pixels ShiftLeft32(Pixels a) {
        return _mm_slli_epi32(a, Bits);
    }
    template <int Bits>
    static Pixels ShiftRight32(Pixels a) {
        return _mm_srli_epi32(a, Bits);
    }
    template <int Bits>
    static Pixels ShiftRightSigned32(Pixels a) {
        return _mm_srai_epi32(a, Bits);
    }
    static Words Splat(std::uint16_t value) { return _mm_set1_epi16(static_cast<short>(value)); }
    static Words RepeatChannels(std::uint64_t channels) {
        // The four packed 16-bit channels are repeated in both halves, one copy per pixel.
        return _mm_set1_epi64x(static_cast<long long>(channels));
    }
    static Words BroadcastAlpha(Words pixels) {
        // 0xFF picks lane 3 of each group of four: channel 3, bits 24 to 31 of each pixel.
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xFF), 0xFF);
    }

private:
    static __m128i One(std::uint32_t pixel) { return _mm_cvtsi32_si128(static_cast<int>(pixel)); }
    static __m128i Pick(__m128i mask, __m128i where, __m128i elsewhere) {
        return _mm_or_si128(_mm_and_si128(mask, where), _mm_andnot_si128(mask, elsewhere));
    }
};

#endif

}  // namespace

SpanShading MakeSpanShading(const ModulateChain& chain, std::uint32_t fill) {
    auto lanes = [](const std::array<std::uint16_t, 4>& channels) {
        // Channel n goes to bits 16n, the lane Shade and RepeatChannels read.
        std::uint64_t packed = 0;
        for (int channel = 0; channel < 4; ++channel) {
            packed |= static_cast<std::uint64_t>(channels[channel]) << (16 * channel);
        }
        return packed;
    };
    SpanShading shading;
    shading.steps = chain.steps;
    // Only the first chain.steps factors are set, and Shade reads no more than that.
    for (int step = 0; step < chain.steps; ++step) {
        shading.factors[step] = lanes(chain.factors[step]);
    }
    shading.constants = lanes(chain.constants);
    shading.fill = fill;
    return shading;
}

void PlanWalk(const RowSampling& sampling, int count, PlannedStep* steps) {
    auto address = [&sampling](std::int32_t column) {
        return std::min(std::max(column & sampling.columnMask, sampling.lowestColumn),
                        sampling.highestColumn);
    };
    // Each step plans kPlanStep lanes, so the last step may plan lanes past count, and steps needs
    // count / kPlanStep entries, rounded up.
    for (int at = 0; at < count; at += kPlanStep) {
        PlannedStep& step = steps[at / kPlanStep];
        std::int32_t leftmost = std::numeric_limits<std::int32_t>::max();
        std::int32_t rightmost = std::numeric_limits<std::int32_t>::min();
        for (int lane = 0; lane < kPlanStep; ++lane) {
            // restartShift is left out here; Filtered samples the pixels it moves.
            const std::int32_t position = sampling.fraction + (at + lane) * sampling.step;
            const std::int32_t column = sampling.firstColumn + (position >> 16);
            step.first[lane] = address(column);
            step.second[lane] = address(column + sampling.pairOffset);
            // The weight goes in both 16-bit halves, the form RepeatPerPixel spreads over a
            // pixel's lanes.
            step.weights[lane] = static_cast<std::uint32_t>(position >> 8 & 255) * 0x10001;
            leftmost = std::min({leftmost, step.first[lane], step.second[lane]});
            rightmost = std::max({rightmost, step.first[lane], step.second[lane]});
        }
        // Start is kept no later than lastWindowStart.
        const std::int32_t start = std::min(leftmost, sampling.lastWindowStart);
        // Pairs that spread over kTexelWindow or more columns, as at a wrapped seam or on a fast
        // walk, are loaded from the row by column.
        if (rightmost - start >= kTexelWindow) {
            step.windowStart = kNoWindow;
            continue;
        }
        step.windowStart = start;
        for (int lane = 0; lane < kPlanStep; ++lane) {
            // Columns are made relative to the window, which both FilterRow kernels index from row
            // + windowStart.
            step.first[lane] -= start;
            step.second[lane] -= start;
        }
    }
}

const SpanKernels& GetSpanKernels(kol::SimdPath path) {
#if defined(__SSE2__)
    // AVX2 is used only if FindAvx2SpanKernels gives a table; otherwise control falls through to
    // SSE2.
    if (path == kol::SimdPath::Avx2) {
        if (const SpanKernels* avx2 = FindAvx2SpanKernels()) {
            return *avx2;
        }
    }
    if (path != kol::SimdPath::Portable) {
        return simd::kSpanKernels<Sse2Lanes>;
    }
#else
    // Without SSE2, every path gets the portable kernels.
    static_cast<void>(path);
#endif
    return kPortableKernels;
}

}  // namespace host::d3d8
