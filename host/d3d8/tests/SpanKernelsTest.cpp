#include "host/d3d8/SpanKernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/base/testing/SimdPaths.h"
#include "host/d3d8/PixelPipeline.h"

namespace host::d3d8 {
namespace {

using kol::testing::SimdPathName;
using kol::testing::SupportedSimdPaths;

// Every value of every channel under every alpha: blue runs through the values, alpha
// through the alphas, green and red through them in other orders.
std::vector<std::uint32_t> EveryTexel() {
    std::vector<std::uint32_t> texels;
    for (std::uint32_t alpha = 0; alpha < 256; ++alpha) {
        for (std::uint32_t value = 0; value < 256; ++value) {
            texels.push_back(alpha << 24 | ((value * 7 + alpha) & 255) << 16 | (255 - value) << 8 | value);
        }
    }
    return texels;
}

ModulateChain MakeChain(int steps, std::array<std::array<std::uint16_t, 4>, kMaxStages> factors,
                        std::array<std::uint16_t, 4> constants) {
    ModulateChain chain;
    chain.steps = steps;
    chain.factors = factors;
    chain.constants = constants;
    return chain;
}

// Each path paints what ModulateChain::Shade and BlendAlphaOver give, for every form of
// chain, every texel value under every alpha, destinations at random, and spans of every
// length up to a few steps of the widest path, so that every short and overlapping last
// step is met.
TEST(SpanKernelsTest, EveryPathPaintsAsTheScalarFormulas) {
    struct Case {
        const char* name;
        ModulateChain chain;
    };
    const Case cases[] = {
        {"texels as they are", MakeChain(0, {}, {})},
        {"one tint", MakeChain(1, {{{0x80, 0xFF, 0x40, 0xC0}}}, {})},
        {"tint and factor alpha", MakeChain(2, {{{0x80, 0xFF, 0x40, 0xC0}, {0xFF, 0xFF, 0xFF, 0xF0}}}, {})},
        {"three steps",
         MakeChain(3, {{{0x10, 0x20, 0x30, 0x40}, {0xFE, 0x01, 0x7F, 0x80}, {0, 0x55, 0xAA, 0xFF}}}, {})},
        {"a constant alpha", MakeChain(1, {{{0x80, 0xFF, 0x40, 0}}}, {0, 0, 0, 0xC0})},
        {"constants only", MakeChain(1, {{{0, 0, 0, 0}}}, {0x12, 0x34, 0x56, 0x78})},
    };
    const std::vector<std::uint32_t> texels = EveryTexel();
    std::mt19937 random(23);
    std::vector<std::uint32_t> destinations(texels.size());
    for (std::uint32_t& destination : destinations) {
        destination = random();
    }
    for (kol::SimdPath path : SupportedSimdPaths()) {
        const SpanKernels& kernels = GetSpanKernels(path);
        for (const Case& c : cases) {
            for (bool blend : {false, true}) {
                for (std::uint32_t fill : {0u, 0xFF000000u}) {
                    const SpanShading shading = MakeSpanShading(c.chain, fill);
                    const SpanKernel kernel = blend ? kernels.AlphaOver(shading) : kernels.Write(shading);
                    std::vector<std::uint32_t> row = destinations;
                    for (std::size_t done = 0, length = 1; done < row.size();
                         done += length, length = length % 27 + 1) {
                        const std::size_t part = std::min(length, row.size() - done);
                        kernel(shading, texels.data() + done, row.data() + done, static_cast<int>(part));
                    }
                    for (std::size_t i = 0; i < texels.size(); ++i) {
                        const std::uint32_t shaded = c.chain.Shade(texels[i]);
                        const std::uint32_t expected =
                            (blend ? BlendAlphaOver(shaded, destinations[i]) : shaded) | fill;
                        ASSERT_EQ(row[i], expected) << SimdPathName(path) << " " << c.name << " blend "
                                                    << blend << std::hex << " fill " << fill << " texel "
                                                    << texels[i] << " destination " << destinations[i];
                    }
                }
            }
        }
    }
}

// A processor that runs SSE2 or AVX2 gets kernels of its own for them: a build without
// them would test a narrower path twice in their place.
TEST(SpanKernelsTest, EveryPathTheProcessorRunsIsBuilt) {
    if (kol::IsSimdPathSupported(kol::SimdPath::Avx2)) {
        ASSERT_NE(FindAvx2SpanKernels(), nullptr);
        EXPECT_EQ(&GetSpanKernels(kol::SimdPath::Avx2), FindAvx2SpanKernels());
    }
    if (kol::IsSimdPathSupported(kol::SimdPath::Sse2)) {
        EXPECT_NE(&GetSpanKernels(kol::SimdPath::Portable), &GetSpanKernels(kol::SimdPath::Sse2));
    }
}

// Pixels beside the span stay as they were, whatever its length.
TEST(SpanKernelsTest, NoPathWritesOutsideTheSpan) {
    const ModulateChain chain = MakeChain(1, {{{0x80, 0xFF, 0x40, 0xC0}}}, {});
    const SpanShading shading = MakeSpanShading(chain, 0xFF000000);
    const std::vector<std::uint32_t> texels(40, 0x80FFFFFF);
    for (kol::SimdPath path : SupportedSimdPaths()) {
        const SpanKernels& kernels = GetSpanKernels(path);
        for (SpanKernel kernel : {kernels.Write(shading), kernels.AlphaOver(shading)}) {
            for (int count = 0; count <= 20; ++count) {
                std::vector<std::uint32_t> row(40, 0x01020304);
                kernel(shading, texels.data(), row.data() + 8, count);
                for (int i = 0; i < 40; ++i) {
                    const bool inside = i >= 8 && i < 8 + count;
                    ASSERT_EQ(row[i] == 0x01020304, !inside)
                        << SimdPathName(path) << " span of " << count << " at pixel " << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace host::d3d8
