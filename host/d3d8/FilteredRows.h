#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/d3d8/SpanKernels.h"

namespace host::d3d8 {

// The rows of a texture filtered along a walk that spans repeat, as the rows of a quad do:
// each step of the walk planned once, and each row of the texture filtered along it once
// for all the spans that read it, which then only lerp between two filtered rows. A walk
// is planned the second time it comes in a row, so that spans whose walks each start
// somewhere else (the second halves of triangles) plan nothing.
class FilteredRows {
public:
    // Forgets the rows kept: the texels may change between draws.
    void Forget();
    // The rows of sampling (rows of the texture itself) filtered along its walk over count
    // pixels, kept or filtered now; none for a walk that the span before did not take.
    std::optional<FilteredTexels> Find(const RowSampling& sampling, int count, RowFilter filter);

private:
    struct KeptRow {
        const std::uint32_t* texels = nullptr;  // the texture's row; none: nothing kept
        std::vector<std::uint32_t> filtered;
    };

    static bool TakeTheSameWalk(const RowSampling& one, const RowSampling& other);
    const std::uint32_t* FilteredRow(const std::uint32_t* texels, RowFilter filter);

    std::optional<RowSampling> lastWalk_;
    std::optional<RowSampling> plannedWalk_;
    int plannedSteps_ = 0;
    std::vector<PlannedStep> steps_;
    std::array<KeptRow, 2> rows_;
    int lastUsed_ = 0;
};

}  // namespace host::d3d8
