#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/d3d8/PixelPipeline.h"
#include "host/d3d8/SpanKernels.h"

namespace host::d3d8 {

// Rows of a texture with a texel beyond each end: the one that clamping or wrapping
// reads at column -1 and at the width, so that a pair of texels from any column -1 to
// the last one is two texels side by side; and kTexelWindow texels are readable from
// any column from -1 to the width. The last two rows asked for are kept for the spans that read
// them again.
class BorderedRows {
public:
    // Forgets the rows kept: the texels may change between draws.
    void Forget();
    // Row y of the texture (clamped or wrapped), at its column 0: columns -1 to
    // width + kTexelWindow - 1 are readable. Valid until the call after next.
    const std::uint32_t* Row(const Sampler& sampler, int y);

private:
    struct KeptRow {
        const std::uint32_t* texels = nullptr;  // of the texture's row; none: nothing kept
        bool clamp = false;
        std::vector<std::uint32_t> bordered;
    };

    std::array<KeptRow, 2> rows_;
    int lastUsed_ = 0;
};

}  // namespace host::d3d8
