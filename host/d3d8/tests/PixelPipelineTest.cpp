/*
 * Checks that the software pixel pipeline's fast forms give the same bytes as the general
 * PixelProgram::Shade and Blend: per-channel shading, channel tables, BlendAlphaOver, modulate
 * chains and the span kernels of each supported SIMD path, all on programs drawn from seeded
 * generators. RandomStage and MakeChainProgram build those programs, and the chain tests skip any
 * program for which FindModulateChain gives nothing. The last tests pin stage, blend and chain
 * results to hand-worked values.
 */
#include "host/d3d8/PixelPipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "engine/core/base/testing/SimdPaths.h"
#include "host/d3d8/SpanKernels.h"

namespace host::d3d8 {
namespace {

// A stage of random operations and arguments, drawn in a fixed order.
StageSetup RandomStage(std::mt19937& random, std::span<const DWORD> colorOps, std::span<const DWORD> alphaOps,
                       const Sampler* sampler) {
    // Every random argument is one of these four sources, picked by random() % 4.
    const DWORD arguments[] = {D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTA_TFACTOR};
    StageSetup setup;
    // The draws are separate statements in a fixed order, so a given seed always yields the same
    // stages; reordering them changes the programs every test sees.
    setup.colorOp = colorOps[random() % colorOps.size()];
    setup.alphaOp = alphaOps[random() % alphaOps.size()];
    setup.colorArg1 = arguments[random() % 4];
    setup.colorArg2 = arguments[random() % 4];
    setup.alphaArg1 = arguments[random() % 4];
    setup.alphaArg2 = arguments[random() % 4];
    setup.sampler = sampler;
    return setup;
}

// The specialised spans rely on these identities: shading a pixel equals shading its
// channels one by one (and the tables made from them), and the two-channels-at-once alpha blend equals the
// general one.
TEST(PixelPipelineTest, TheFastFormsAgreeWithTheGeneralPipelineOnRandomPrograms) {
    // A fixed seed makes the 500 programs the same on each run, so the round number in a failure
    // message is enough to reproduce it.
    std::mt19937 random(11);
    const DWORD ops[] = {D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE, D3DTOP_ADD,
                         D3DTOP_BLENDFACTORALPHA};
    Sampler sampler;
    PixelProgram alphaOver;
    // Source times source alpha plus destination times inverse source alpha, the general blend
    // that BlendAlphaOver must match.
    alphaOver.blend = {true, D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA};
    for (int round = 0; round < 500; ++round) {
        PixelProgram program;
        program.stageCount = 1 + static_cast<int>(random() % 2);
        // A raw 32-bit draw, so all four channels of the factor, alpha included, are random.
        program.textureFactor = random();
        for (int stage = 0; stage < program.stageCount; ++stage) {
            program.stages[stage] = RandomStage(random, ops, ops, stage == 0 ? &sampler : nullptr);
        }
        const std::uint32_t diffuse = random();
        const std::uint32_t texel = random();
        // Every stage gets the same texel, because ShadeChannel takes a single texel byte per
        // channel; different texels per stage would make the two forms incomparable.
        const std::uint32_t texels[kMaxStages] = {texel, texel, texel};
        const std::uint32_t shaded = program.Shade(diffuse, texels);
        // Shifts 0, 8, 16 and 24 pick the blue, green, red and alpha bytes; at shift 24, for
        // example, the shaded alpha is compared.
        for (int shift = 0; shift < 32; shift += 8) {
            ASSERT_EQ(shaded >> shift & 255,
                      program.ShadeChannel(shift, diffuse >> shift & 255, texel >> shift & 255))
                << "round " << round << " channel " << shift / 8;
        }
        std::uint8_t table[256];
        // The table maps each green texel byte to the shaded green byte for this program and
        // diffuse green; only this texel's entry is checked.
        program.BuildChannelTable(8, diffuse >> 8 & 255, table);
        ASSERT_EQ(table[texel >> 8 & 255], shaded >> 8 & 255) << "round " << round;
        const std::uint32_t destination = random();
        ASSERT_EQ(BlendAlphaOver(shaded, destination), alphaOver.Blend(shaded, destination))
            << "round " << round;
    }
}

// A random program of one to three stages, the first textured, whose factors and
// colours of 0 and 255 make additions that keep a chain; and its diffuse colour.
struct ChainProgram {
    PixelProgram program;
    // Drawn from the same extremes as the texture factor.
    std::uint32_t diffuse = 0;
};

// Draws the stage count, the texture factor, the stages and then the diffuse colour, in that
// order, from the caller's generator; stage 0 alone gets the sampler.
ChainProgram MakeChainProgram(std::mt19937& random, const Sampler& sampler) {
    // DISABLE only for alpha: a stage whose colour is disabled ends the stages.
    const DWORD ops[] = {D3DTOP_SELECTARG1, D3DTOP_SELECTARG2, D3DTOP_MODULATE, D3DTOP_ADD, D3DTOP_DISABLE};
    ChainProgram made;
    PixelProgram& program = made.program;
    program.stageCount = 1 + static_cast<int>(random() % kMaxStages);
    // The third entry is a fresh random value drawn before the index, so each use is an extreme
    // only about two times in three.
    const std::uint32_t extremes[] = {0, 0xFFFFFFFF, static_cast<std::uint32_t>(random())};
    program.textureFactor = extremes[random() % 3];
    for (int stage = 0; stage < program.stageCount; ++stage) {
        // Colour ops come from the first four entries only, which leave out DISABLE; alpha ops may
        // be any of the five.
        program.stages[stage] = RandomStage(random, std::span(ops, 4), ops, stage == 0 ? &sampler : nullptr);
    }
    made.diffuse = extremes[random() % 3];
    return made;
}

// Where a program comes to a chain of modulations, the chain shades every texel value
// of every channel as the general pipeline does.
TEST(PixelPipelineTest, AModulateChainShadesAsTheGeneralPipeline) {
    // Seed 5 is also used by the next test, so both see the same 2000 programs.
    std::mt19937 random(5);
    Sampler sampler;
    int chains = 0;
    for (int round = 0; round < 2000; ++round) {
        const auto [program, diffuse] = MakeChainProgram(random, sampler);
        // Rounds whose program does not come to a chain are skipped.
        const std::optional<ModulateChain> chain = program.FindModulateChain(diffuse);
        if (!chain) {
            continue;
        }
        ++chains;
        for (std::uint32_t value = 0; value < 256; ++value) {
            // Repeating the value in all four bytes, e.g. 0x80 to 0x80808080, lets 256 texels
            // cover every byte value of every channel at once.
            const std::uint32_t texel = value * 0x01010101;  // channels are shaded apart
            const std::uint32_t texels[kMaxStages] = {texel, texel, texel};
            ASSERT_EQ(chain->Shade(texel), program.Shade(diffuse, texels))
                << "round " << round << " texel " << std::hex << texel;
        }
    }
    // Guards against a vacuous pass: the skips must still leave more than 500 of the 2000 programs
    // tested.
    EXPECT_GT(chains, 500);
}

// The span kernels of every path shade every texel value of every channel as the general
// pipeline does, from the chain as it is and from the chain reduced for a target without
// alpha (whose pixels all get alpha 255).
TEST(PixelPipelineTest, EveryPathShadesAModulateChainAsTheGeneralPipeline) {
    std::mt19937 random(5);
    Sampler sampler;
    std::vector<std::uint32_t> texels(256);
    for (std::uint32_t value = 0; value < 256; ++value) {
        texels[value] = value * 0x01010101;
    }
    for (int round = 0; round < 2000; ++round) {
        const auto [program, diffuse] = MakeChainProgram(random, sampler);
        const std::optional<ModulateChain> chain = program.FindModulateChain(diffuse);
        if (!chain) {
            continue;
        }
        for (kol::SimdPath path : kol::testing::SupportedSimdPaths()) {
            for (const bool alphaSeen : {true, false}) {
                // Without alpha, the kernel's output and the expected value both have 0xFF000000
                // ORed in, so alpha is 255 on both sides.
                const std::uint32_t fill = alphaSeen ? 0 : 0xFF000000;
                const SpanShading shading = MakeSpanShading(chain->Reduced(alphaSeen), fill);
                std::vector<std::uint32_t> row(256);
                // Write picks a kernel suited to this shading, which then shades all 256 texels
                // into the row.
                GetSpanKernels(path).Write(shading)(shading, texels.data(), row.data(), 256);
                for (std::uint32_t value = 0; value < 256; ++value) {
                    const std::uint32_t stageTexels[kMaxStages] = {texels[value], texels[value],
                                                                   texels[value]};
                    ASSERT_EQ(row[value], program.Shade(diffuse, stageTexels) | fill)
                        << kol::testing::SimdPathName(path) << " round " << round << " alpha seen "
                        << alphaSeen << " texel " << std::hex << texels[value];
                }
            }
        }
    }
}

// Steps that change nothing drop out; where the alpha is not seen, so do factors and
// constants on it alone.
TEST(PixelPipelineTest, AReducedChainKeepsOnlyTheStepsThatChangeWhatIsSeen) {
    using Factors = std::array<std::uint16_t, 4>;
    // Factors are in byte order blue, green, red, alpha, as the sprite test below shows.
    const Factors tint = {0x80, 0xFF, 0x40, 0xC0};
    const Factors white = {0xFF, 0xFF, 0xFF, 0xFF};
    // Changes alpha alone, so it drops out of the chain wherever alpha is not seen.
    const Factors alphaOnly = {0xFF, 0xFF, 0xFF, 0xF0};
    struct Case {
        const char* name;
        std::vector<Factors> steps;
        std::uint16_t alphaConstant;
        bool alphaSeen;
        std::vector<Factors> reduced;
        std::uint16_t reducedAlphaConstant;
    };
    // E.g. tint and alphaOnly, with alpha not seen: alphaOnly drops, and tint's alpha factor 0xC0
    // becomes 0xFF.
    const Case cases[] = {
        {"tint and factor alpha, blended", {tint, alphaOnly}, 0, true, {tint, alphaOnly}, 0},
        {"tint and factor alpha, no alpha", {tint, alphaOnly}, 0, false, {{0x80, 0xFF, 0x40, 0xFF}}, 0},
        {"white and factor alpha, no alpha", {white, alphaOnly}, 0, false, {}, 0},
        {"white and factor alpha, blended", {white, alphaOnly}, 0, true, {alphaOnly}, 0},
        {"white twice", {white, white}, 0, true, {}, 0},
        {"a constant alpha, not seen", {{0x80, 0xFF, 0x40, 0}}, 0xC0, false, {{0x80, 0xFF, 0x40, 0xFF}}, 0},
        {"a constant alpha, seen", {{0x80, 0xFF, 0x40, 0}}, 0xC0, true, {{0x80, 0xFF, 0x40, 0}}, 0xC0},
    };
    for (const Case& c : cases) {
        ModulateChain chain;
        chain.steps = static_cast<int>(c.steps.size());
        std::copy(c.steps.begin(), c.steps.end(), chain.factors.begin());
        // Index 3 is the alpha constant; the other constants keep their defaults.
        chain.constants[3] = c.alphaConstant;
        const ModulateChain reduced = chain.Reduced(c.alphaSeen);
        // Only the first steps entries count; entries past them are ignored.
        EXPECT_EQ(std::vector<Factors>(reduced.factors.begin(), reduced.factors.begin() + reduced.steps),
                  c.reduced)
            << c.name;
        EXPECT_EQ(reduced.constants[3], c.reducedAlphaConstant) << c.name;
    }
}

TEST(PixelPipelineTest, TheSpriteProgramIsAModulateChain) {
    Sampler sampler;
    PixelProgram program;
    program.stageCount = 2;
    program.textureFactor = 0xF0FFFFFF;
    program.stages[0] = {
        D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0,
        &sampler};
    program.stages[1] = {
        D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TFACTOR, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TFACTOR, 0,
        nullptr};
    // Diffuse 0xC040FF80 becomes the first step {0x80, 0xFF, 0x40, 0xC0} in blue, green, red,
    // alpha order, and factor 0xF0FFFFFF becomes the second.
    const std::optional<ModulateChain> chain = program.FindModulateChain(0xC040FF80);
    ASSERT_TRUE(chain.has_value());
    EXPECT_EQ(chain->steps, 2);
    EXPECT_EQ(chain->factors[0], (std::array<std::uint16_t, 4>{0x80, 0xFF, 0x40, 0xC0}));
    EXPECT_EQ(chain->factors[1], (std::array<std::uint16_t, 4>{0xFF, 0xFF, 0xFF, 0xF0}));
}

TEST(PixelPipelineTest, BlendOperationsAndFactors) {
    struct Case {
        DWORD op, source, destination;
        std::uint32_t expected;
    };
    const std::uint32_t source = 0x80FF4000;
    const std::uint32_t destination = 0xFF2040FF;
    // Worked examples. ADD, ONE, ONE: alpha 0x80 + 0xFF saturates to 0xFF, and green 0x40 + 0x40 =
    // 0x80. SUBTRACT: alpha 0x80 - 0xFF clamps to 0, and red 0xFF - 0x20 = 0xDF. ZERO, SRCCOLOR:
    // green 0x40 x 0x40 / 255 gives 0x10.
    const Case cases[] = {
        {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE, 0xFFFF80FF},
        {D3DBLENDOP_SUBTRACT, D3DBLEND_ONE, D3DBLEND_ONE, 0x00DF0000},
        {D3DBLENDOP_REVSUBTRACT, D3DBLEND_ONE, D3DBLEND_ONE, 0x7F0000FF},
        {D3DBLENDOP_ADD, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 0x80201000},
        {D3DBLENDOP_ADD, D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, 0x80201000},
        {D3DBLENDOP_ADD, D3DBLEND_INVDESTALPHA, D3DBLEND_DESTALPHA, destination},
        {D3DBLENDOP_ADD, D3DBLEND_SRCALPHASAT, D3DBLEND_ONE, 0xFF2040FF},
    };
    for (const Case& c : cases) {
        PixelProgram program;
        program.blend = {true, c.op, c.source, c.destination};
        EXPECT_EQ(program.Blend(source, destination), c.expected)
            << std::hex << "op " << c.op << " factors " << c.source << ", " << c.destination;
    }
}

TEST(PixelPipelineTest, StageOperationsOnTextureDiffuseAndFactor) {
    Sampler sampler;
    auto shade = [&](DWORD op, DWORD arg1, DWORD arg2) {
        PixelProgram program;
        program.stageCount = 1;
        program.textureFactor = 0x40808080;
        program.stages[0] = {op, arg1, arg2, op, arg1, arg2, 0, &sampler};
        // Only stage 0's texel is given; the rest are zero-initialised.
        const std::uint32_t texels[kMaxStages] = {0xFF804020};
        return program.Shade(0x80FFFF00, texels);
    };
    EXPECT_EQ(shade(D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE), 0xFF804020u);
    EXPECT_EQ(shade(D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE), 0x80FFFF00u);
    // Channel by channel: 0xFF x 0x80, 0x80 x 0xFF, 0x40 x 0xFF and 0x20 x 0x00 give 0x80, 0x80,
    // 0x40 and 0x00.
    EXPECT_EQ(shade(D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE), 0x80804000u);
    // Against factor 0x40808080: 0xFF + 0x40 and 0x80 + 0x80 saturate to 0xFF, 0x40 + 0x80 = 0xC0
    // and 0x20 + 0x80 = 0xA0.
    EXPECT_EQ(shade(D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_TFACTOR), 0xFFFFC0A0u);
    // Texture x 0.25 + diffuse x 0.75 by the factor's alpha 0x40.
    EXPECT_EQ(shade(D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE), 0xA0DFCF08u);
}

}  // namespace
}  // namespace host::d3d8
