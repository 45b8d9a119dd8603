#include "host/d3d8/SpanKernels.h"

#include <array>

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
    for (int channel = 0; channel < 4; ++channel) {
        auto lane = [channel](std::uint64_t lanes) {
            return static_cast<std::uint32_t>(lanes >> (channel * 16) & 0xFFFF);
        };
        std::uint32_t value = texel >> (channel * 8) & 255;
        for (int step = 0; step < shading.steps; ++step) {
            value = Divide255(value * lane(shading.factors[step]));
        }
        result |= (value + lane(shading.constants)) << (channel * 8);
    }
    return result;
}

template <typename Paint>
void ForEachPixel(const std::uint32_t* texels, std::uint32_t* row, int count, const Paint& paint) {
    for (int i = 0; i < count; ++i) {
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
        return BlendAlphaOver(Shade(shading, texel), old) | shading.fill;
    });
}

// One kernel of each kind serves every form of chain.
constexpr SpanKernels kPortableKernels = {{{&PortableWrite, &PortableWrite},
                                           {&PortableWrite, &PortableWrite},
                                           {&PortableWrite, &PortableWrite},
                                           {&PortableWrite, &PortableWrite}},
                                          {{&PortableAlphaOver, &PortableAlphaOver},
                                           {&PortableAlphaOver, &PortableAlphaOver},
                                           {&PortableAlphaOver, &PortableAlphaOver},
                                           {&PortableAlphaOver, &PortableAlphaOver}}};

#if defined(__SSE2__)

// Four pixels a step in two registers of eight 16-bit lanes.
struct Sse2Lanes {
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
        const __m128i first =
            count == 1 ? One(pixels[0]) : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels));
        return count == 3 ? _mm_unpacklo_epi64(first, One(pixels[2])) : first;
    }
    static void StorePart(std::uint32_t* pixels, Pixels value, int count) {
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
    static Pixels RepeatPixel(std::uint32_t pixel) { return _mm_set1_epi32(static_cast<int>(pixel)); }
    static simd::WordPair<Sse2Lanes> Widen(Pixels pixels) {
        return {_mm_unpacklo_epi8(pixels, _mm_setzero_si128()),
                _mm_unpackhi_epi8(pixels, _mm_setzero_si128())};
    }
    static Pixels Narrow(Words low, Words high) { return _mm_packus_epi16(low, high); }

    static Words Add(Words a, Words b) { return _mm_add_epi16(a, b); }
    static Words Sub(Words a, Words b) { return _mm_sub_epi16(a, b); }
    static Words MulLow(Words a, Words b) { return _mm_mullo_epi16(a, b); }
    static Words MulHigh(Words a, Words b) { return _mm_mulhi_epu16(a, b); }
    static Words Splat(std::uint16_t value) { return _mm_set1_epi16(static_cast<short>(value)); }
    static Words RepeatChannels(std::uint64_t channels) {
        return _mm_set1_epi64x(static_cast<long long>(channels));
    }
    static Words BroadcastAlpha(Words pixels) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xFF), 0xFF);
    }

private:
    static __m128i One(std::uint32_t pixel) { return _mm_cvtsi32_si128(static_cast<int>(pixel)); }
};

#endif

}  // namespace

SpanShading MakeSpanShading(const ModulateChain& chain, std::uint32_t fill) {
    auto lanes = [](const std::array<std::uint16_t, 4>& channels) {
        std::uint64_t packed = 0;
        for (int channel = 0; channel < 4; ++channel) {
            packed |= static_cast<std::uint64_t>(channels[channel]) << (16 * channel);
        }
        return packed;
    };
    SpanShading shading;
    shading.steps = chain.steps;
    for (int step = 0; step < chain.steps; ++step) {
        shading.factors[step] = lanes(chain.factors[step]);
    }
    shading.constants = lanes(chain.constants);
    shading.fill = fill;
    return shading;
}

const SpanKernels& GetSpanKernels(kol::SimdPath path) {
#if defined(__SSE2__)
    if (path == kol::SimdPath::Avx2) {
        if (const SpanKernels* avx2 = FindAvx2SpanKernels()) {
            return *avx2;
        }
    }
    if (path != kol::SimdPath::Portable) {
        return simd::kSpanKernels<Sse2Lanes>;
    }
#else
    static_cast<void>(path);
#endif
    return kPortableKernels;
}

}  // namespace host::d3d8
