#pragma once

#include <array>
#include <cstdint>
#include <limits>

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

// A span's texels sampled along one row of a texture, as Sampler::Sample samples them.
// Pixel i lerps two texels of each row, then the two rows by the weight of the lower one.
// From the walk's position fraction + i x step, in 16.16 fixed point texel units:
//
//   c = firstColumn + (position >> 16)        weight = position >> 8 & 255
//   first texel at Address(c), second at Address(c + pairOffset), weighed 256 - weight and weight
//   Address(c) = min(max(c & columnMask, lowestColumn), highestColumn)
//
// A pair offset of 0 samples by points: the second texel is the first. From pixel restart
// on, positions are moved by restartShift, less than a texel either way: the walk of a
// second span that meets the first there. The rows point at their column 0. A kernel may
// read kTexelWindow texels of a row from any column from lowestColumn to lastWindowStart.
inline constexpr int kTexelWindow = 16;

struct RowSampling {
    const std::uint32_t* upper = nullptr;
    const std::uint32_t* lower = nullptr;
    std::uint32_t rowWeight = 0;
    std::int32_t firstColumn = 0;
    std::int32_t fraction = 0;
    std::int32_t step = 0;
    std::int32_t pairOffset = 1;
    std::int32_t columnMask = -1;
    std::int32_t lowestColumn = 0;
    std::int32_t highestColumn = 0;
    std::int32_t lastWindowStart = 0;
    std::int32_t restart = std::numeric_limits<std::int32_t>::max();
    std::int32_t restartShift = 0;
};

// Paints count pixels of a row from as many texels sampled along a row of a texture.
using SampledSpanKernel = void (*)(const SpanShading& shading, const RowSampling& texels, std::uint32_t* row,
                                   int count);

// A walk along a row planned kPlanStep pixels at a time: where each step's pairs of texels
// lie (first and second, RowSampling's Address of each lane's columns) and their weights,
// so that every row of the texture is filtered along the walk at little cost. Where a
// step's columns lie in a window of kTexelWindow texels from windowStart, first and second
// count from there; elsewhere windowStart is kNoWindow.
inline constexpr int kPlanStep = 8;
inline constexpr std::int32_t kNoWindow = std::numeric_limits<std::int32_t>::min();

struct PlannedStep {
    std::int32_t windowStart = kNoWindow;
    std::int32_t first[kPlanStep] = {};
    std::int32_t second[kPlanStep] = {};
    std::uint32_t weights[kPlanStep] = {};  // of the second texel, in the low and the high 16 bits
};

// Plans the walk of sampling (its rows and its restart aside) over count pixels and on to
// the end of the last step.
void PlanWalk(const RowSampling& sampling, int count, PlannedStep* steps);

// A row of the texture filtered along a planned walk: each texel the lerp of its pair in
// the row, kPlanStep texels a step.
using RowFilter = void (*)(const PlannedStep* steps, int stepCount, const std::uint32_t* row,
                           std::uint32_t* filtered);

// A span's texels from its two rows filtered along its walk, lerped by the weight of the
// lower row. Where the walk restarts, a step that the shift moves into other columns or
// weights is sampled from the rows as the span's RowSampling says.
struct FilteredTexels {
    const std::uint32_t* upper = nullptr;
    const std::uint32_t* lower = nullptr;
    const RowSampling* sampling = nullptr;
};

// Paints count pixels of a row from as many texels of rows filtered along their walk.
using FilteredSpanKernel = void (*)(const SpanShading& shading, const FilteredTexels& texels,
                                    std::uint32_t* row, int count);

// A kernel for each form of chain: by its steps (0 to 3) and whether it adds constants.
template <typename Kernel>
using ChainForms = std::array<std::array<Kernel, 2>, 4>;

// The span kernels of one instruction set. A chain of no step and no constant leaves the
// texels as they are. Every set gives the same bytes: those of ModulateChain::Shade,
// BlendAlphaOver and Sampler::Sample.
struct SpanKernels {
    ChainForms<SpanKernel> write;                // shaded texels replace the pixels
    ChainForms<SpanKernel> alphaOver;            // shaded texels blended over the pixels by their alpha
    ChainForms<SampledSpanKernel> sampledWrite;  // the same from texels sampled along a row of a texture
    ChainForms<SampledSpanKernel> sampledAlphaOver;
    ChainForms<FilteredSpanKernel> filteredWrite;  // or from rows filtered along their walk
    ChainForms<FilteredSpanKernel> filteredAlphaOver;
    RowFilter filterRow;

    SpanKernel Write(const SpanShading& shading) const { return write[shading.steps][Form(shading)]; }
    SpanKernel AlphaOver(const SpanShading& shading) const { return alphaOver[shading.steps][Form(shading)]; }
    SampledSpanKernel SampledWrite(const SpanShading& shading) const {
        return sampledWrite[shading.steps][Form(shading)];
    }
    SampledSpanKernel SampledAlphaOver(const SpanShading& shading) const {
        return sampledAlphaOver[shading.steps][Form(shading)];
    }
    FilteredSpanKernel FilteredWrite(const SpanShading& shading) const {
        return filteredWrite[shading.steps][Form(shading)];
    }
    FilteredSpanKernel FilteredAlphaOver(const SpanShading& shading) const {
        return filteredAlphaOver[shading.steps][Form(shading)];
    }

private:
    static int Form(const SpanShading& shading) { return shading.constants != 0 ? 1 : 0; }
};

// The kernels of the path, or of the widest path built into this program below it.
const SpanKernels& GetSpanKernels(kol::SimdPath path);

// The AVX2 kernels, built in a file of their own for that instruction set; null
// where the build has none.
const SpanKernels* FindAvx2SpanKernels();

}  // namespace host::d3d8
