#pragma once

#include <cstdint>

#include "engine/core/base/SimdPath.h"

namespace host::d3d8 {

struct ModulateChain;

// A ModulateChain as the span kernels take it: each channel of a texel modulated by
// the factors in turn, Divide255(value x factor) each, plus the constant. Factors and
// constants hold the four channels B, G, R, A in 16 bits each, B lowest. Fill holds
// the bits every written pixel has set (the alpha of a target without alpha).
struct SpanShading {
    int steps = 0;
    std::uint64_t factors[3] = {};
    std::uint64_t constants = 0;
    std::uint32_t fill = 0;
};

SpanShading MakeSpanShading(const ModulateChain& chain, std::uint32_t fill);

// Paints count pixels of a row from as many texels read one after another.
using SpanKernel = void (*)(const SpanShading& shading, const std::uint32_t* texels, std::uint32_t* row,
                            int count);

// The span kernels of one instruction set, for each form of chain: by its steps (0 to
// 3) and whether it adds constants. A chain of no step and no constant leaves the texels
// as they are. Every set gives the same bytes: those of ModulateChain::Shade and
// BlendAlphaOver.
struct SpanKernels {
    SpanKernel write[4][2];      // shaded texels replace the pixels
    SpanKernel alphaOver[4][2];  // shaded texels blended over the pixels by their alpha

    SpanKernel Write(const SpanShading& shading) const { return write[shading.steps][Form(shading)]; }
    SpanKernel AlphaOver(const SpanShading& shading) const { return alphaOver[shading.steps][Form(shading)]; }

private:
    static int Form(const SpanShading& shading) { return shading.constants != 0 ? 1 : 0; }
};

// The kernels of the path, or of the widest path built into this program below it.
const SpanKernels& GetSpanKernels(kol::SimdPath path);

// The AVX2 kernels, built in a file of their own for that instruction set; null
// where the build has none.
const SpanKernels* FindAvx2SpanKernels();

}  // namespace host::d3d8
