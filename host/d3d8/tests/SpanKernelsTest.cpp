/*
 * Checks that every SIMD path the processor supports paints the same pixels as the scalar formulas
 * or the portable kernels. Kernels are picked from a SpanKernels set by a SpanShading made from a
 * ModulateChain and a fill. They then run over texel spans, or over rows sampled through a
 * RowSampling and its planned walk. Each test checks results pixel by pixel, with seeded random
 * data so that failures repeat. Further tests check that the vector kernel sets are really built
 * and that no kernel writes outside its span.
 */
#include "host/d3d8/SpanKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/core/base/testing/SimdPaths.h"
#include "host/d3d8/BorderedRows.h"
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
            // For a fixed alpha, value * 7 + alpha covers all 256 bytes once because 7 is odd, so
            // each of the three colour bytes meets every value under every alpha: 65536 texels in
            // all.
            texels.push_back(alpha << 24 | ((value * 7 + alpha) & 255) << 16 | (255 - value) << 8 | value);
        }
    }
    return texels;
}

// Fills only the steps in use; factors of later stages and unset constants stay zero from the
// brace initialisers.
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
    // Chains of zero to three steps, with and without constants, so that each specialised kernel
    // MakeSpanShading can choose is met.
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
    // Destinations are random so that blending meets every kind of background. The copy below
    // keeps the originals for the expected values.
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
                    // The kernel depends on the shading, so it is chosen afresh for each chain and
                    // fill, as the rasterizer would choose it.
                    const SpanKernel kernel = blend ? kernels.AlphaOver(shading) : kernels.Write(shading);
                    std::vector<std::uint32_t> row = destinations;
                    // Span lengths cycle 1, 2, …, 27, 1, … across the row. The spans start at
                    // every offset and end at every remainder of the vector widths.
                    for (std::size_t done = 0, length = 1; done < row.size();
                         done += length, length = length % 27 + 1) {
                        // The last span is cut short where the row ends.
                        const std::size_t part = std::min(length, row.size() - done);
                        kernel(shading, texels.data() + done, row.data() + done, static_cast<int>(part));
                    }
                    for (std::size_t i = 0; i < texels.size(); ++i) {
                        const std::uint32_t shaded = c.chain.Shade(texels[i]);
                        // Expected: shade the texel, blend it over the original destination when
                        // blending, then OR in the fill. A fill of 0xFF000000 forces the alpha
                        // byte to 255.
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

// Texels sampled along rows of a texture: every path paints what the portable kernels paint
// (whose arithmetic the rasterizer's tests tie to the sampler), on walks at random steps
// from a tenth of a texel to three texels a pixel, forwards and backwards, filtered and by
// points, clamped, wrapped and on rows with texels beyond their ends, walks that restart a
// little before or after where they reach, over spans of every length to a few steps.
TEST(SpanKernelsTest, EveryPathSamplesRowsAsThePortableKernels) {
    struct Texture {
        int width, height;
        bool ownRows;  // read in place, else through rows with the texels beyond their ends
        bool clamp;
    };
    // The first three textures are read in place; the others go through BorderedRows. Widths 16,
    // 64 and 8 are powers of two, while 61, 5, 12 and 40 are not.
    const Texture textures[] = {{16, 3, true, true},   {61, 3, true, true},  {64, 3, true, false},
                                {1, 2, false, true},   {5, 3, false, true},  {8, 2, false, false},
                                {12, 3, false, false}, {40, 3, false, false}};
    const ModulateChain chains[] = {MakeChain(0, {}, {}),
                                    MakeChain(2, {{{0x80, 0xFF, 0x40, 0xC0}, {0xFF, 0xFF, 0xFF, 0xF0}}}, {}),
                                    MakeChain(1, {{{0x80, 0xFF, 0x40, 0}}}, {0, 0, 0, 0xC0})};
    std::mt19937 random(41);
    const SpanKernels& portable = GetSpanKernels(kol::SimdPath::Portable);
    for (const Texture& texture : textures) {
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(texture.width * texture.height));
        for (std::uint32_t& texel : texels) {
            texel = random();
        }
        const Sampler sampler{texels.data(), texture.width, texture.height,
                              true,          texture.clamp, texture.clamp};
        BorderedRows bordered;
        // width & (width - 1) clears the lowest set bit, so it is zero only for powers of two; 64
        // gives 64 & 63 = 0.
        const bool powerOfTwo = (texture.width & (texture.width - 1)) == 0;
        for (int trial = 0; trial < 400; ++trial) {
            const int count = static_cast<int>(random() % 41) + 1;
            // Steps are 16.16 fixed point: 6554 / 65536 is about 0.1 texel a pixel and 196608 /
            // 65536 is 3. About one step in four is negated to walk backwards.
            std::uniform_int_distribution<std::int32_t> steps(6554, 196608);
            const std::int32_t step = steps(random) * (random() % 4 == 0 ? -1 : 1);
            RowSampling sampling;
            sampling.step = step;
            // The remaining fields are drawn at random too: pair offset 0 in about one trial in
            // five, row weight 0 in about one in three, and a restart inside the span in about
            // half.
            sampling.pairOffset = random() % 5 == 0 ? 0 : 1;
            sampling.fraction = static_cast<std::int32_t>(random() % 65536);
            sampling.rowWeight = random() % 3 == 0 ? 0 : random() % 256;
            if (random() % 2 == 0) {
                sampling.restart = static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(count));
                sampling.restartShift = static_cast<std::int32_t>(random() % 131071) - 65535;
            }
            // Walks that reach the ends, or run a few turns around a wrapped texture.
            const std::int32_t reach = std::abs(step) * count / 65536 + 2;
            std::uniform_int_distribution<std::int32_t> starts(-reach, texture.width + reach);
            sampling.firstColumn = starts(random);
            if (!texture.clamp && powerOfTwo) {
                // A power-of-two width wraps by masking the column with width - 1, so the start is
                // brought into range the same way.
                sampling.columnMask = texture.width - 1;
                sampling.firstColumn &= sampling.columnMask;
            } else if (!texture.clamp) {
                // Wrapped around another size: only walks that reach no further than a texel
                // beyond an end.
                sampling.firstColumn = std::clamp(sampling.firstColumn, 1, texture.width - 3);
                // A step below 2048 is under a thirty-second of a texel, so 41 pixels move at most
                // 2047 * 41 / 65536, about 1.3 texels. Together with the start clamped to 1 …
                // width - 3, this keeps the walk within one texel beyond an end.
                sampling.step = step % 2048;
                sampling.restartShift %= 2048;
            }
            const int top = static_cast<int>(random() % static_cast<std::uint32_t>(texture.height));
            // In-place rows allow columns 0 … width - 1, and windows start no later than width -
            // kTexelWindow. The next row is found through sampler.Row, which clamps or wraps it.
            if (texture.ownRows) {
                sampling.lowestColumn = 0;
                sampling.highestColumn = texture.width - 1;
                sampling.lastWindowStart = texture.width - kTexelWindow;
                sampling.upper = texels.data() + top * texture.width;
                sampling.lower = texels.data() + sampler.Row(top + 1) * texture.width;
            } else {
                // Bordered rows carry one texel beyond each end, so columns -1 and width are
                // valid.
                sampling.lowestColumn = -1;
                sampling.highestColumn = texture.width;
                sampling.lastWindowStart = texture.width;
                sampling.upper = bordered.Row(sampler, top);
                sampling.lower = bordered.Row(sampler, top + 1);
            }
            const ModulateChain& chain = chains[trial % 3];
            const bool blend = trial % 2 == 0;
            // The trial number picks the chain (cycle of three), blending (every other trial) and
            // fill (two trials on, two off), so all combinations meet as trials run.
            const SpanShading shading = MakeSpanShading(chain, trial % 4 < 2 ? 0 : 0xFF000000);
            std::vector<std::uint32_t> destination(static_cast<std::size_t>(count));
            for (std::uint32_t& pixel : destination) {
                pixel = random();
            }
            std::vector<std::uint32_t> expected = destination;
            (blend ? portable.SampledAlphaOver(shading) : portable.SampledWrite(shading))(
                shading, sampling, expected.data(), count);
            // Rounded up to whole plan steps, so a short last step still gets an entry.
            const int stepCount = (count + kPlanStep - 1) / kPlanStep;
            std::vector<PlannedStep> plan(static_cast<std::size_t>(stepCount));
            PlanWalk(sampling, count, plan.data());
            for (kol::SimdPath path : SupportedSimdPaths()) {
                const SpanKernels& kernels = GetSpanKernels(path);
                // Sized to whole plan steps, because filterRow fills every planned step, including
                // the part of the last step beyond count.
                std::vector<std::uint32_t> upper(plan.size() * kPlanStep);
                std::vector<std::uint32_t> lower(plan.size() * kPlanStep);
                kernels.filterRow(plan.data(), stepCount, sampling.upper, upper.data());
                kernels.filterRow(plan.data(), stepCount, sampling.lower, lower.data());
                // Both filtered rows come from the same plan, so the filtered kernels must agree
                // with the kernels that sample directly from the rows.
                const FilteredTexels filtered{upper.data(), lower.data(), &sampling};
                for (const bool fromFilteredRows : {false, true}) {
                    std::vector<std::uint32_t> row = destination;
                    if (fromFilteredRows) {
                        (blend ? kernels.FilteredAlphaOver(shading) : kernels.FilteredWrite(shading))(
                            shading, filtered, row.data(), count);
                    } else {
                        (blend ? kernels.SampledAlphaOver(shading) : kernels.SampledWrite(shading))(
                            shading, sampling, row.data(), count);
                    }
                    for (int i = 0; i < count; ++i) {
                        ASSERT_EQ(row[i], expected[i])
                            << SimdPathName(path)
                            << (fromFilteredRows ? " from filtered rows, " : " sampled, ") << texture.width
                            << " texels across" << (texture.clamp ? " clamped" : " wrapped") << ", step "
                            << sampling.step << " from column " << sampling.firstColumn << " and "
                            << sampling.fraction << ", pair offset " << sampling.pairOffset << ", restart at "
                            << sampling.restart << " by " << sampling.restartShift << ": pixel " << i
                            << " of " << count;
                    }
                }
            }
        }
    }
}

TEST(SpanKernelsTest, EveryPathTheProcessorRunsIsBuilt) {
    // When AVX2 runs, its kernel set must be built, and GetSpanKernels must hand out that same
    // set.
    if (kol::IsSimdPathSupported(kol::SimdPath::Avx2)) {
        ASSERT_NE(FindAvx2SpanKernels(), nullptr);
        EXPECT_EQ(&GetSpanKernels(kol::SimdPath::Avx2), FindAvx2SpanKernels());
    }
    if (kol::IsSimdPathSupported(kol::SimdPath::Sse2)) {
        // When SSE2 runs, GetSpanKernels must not fall back to the portable set.
        EXPECT_NE(&GetSpanKernels(kol::SimdPath::Portable), &GetSpanKernels(kol::SimdPath::Sse2));
    }
}

// Pixels beside the span stay as they were, whatever its length.
TEST(SpanKernelsTest, NoPathWritesOutsideTheSpan) {
    const ModulateChain chain = MakeChain(1, {{{0x80, 0xFF, 0x40, 0xC0}}}, {});
    // The fill sets the alpha byte to 0xFF, so a written pixel can never equal the 0x01020304
    // sentinel, whose alpha byte is 0x01.
    const SpanShading shading = MakeSpanShading(chain, 0xFF000000);
    const std::vector<std::uint32_t> texels(40, 0x80FFFFFF);
    for (kol::SimdPath path : SupportedSimdPaths()) {
        const SpanKernels& kernels = GetSpanKernels(path);
        for (SpanKernel kernel : {kernels.Write(shading), kernels.AlphaOver(shading)}) {
            // A count of 0 must write nothing. The span starts at 8 and ends by 28, leaving margin
            // on both sides of the 40-pixel row for any vector overrun to show.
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
