#pragma once

#include <cstddef>
#include <optional>

#include "engine/core/base/Geometry.h"
#include "host/d3d8/Rasterizer.h"
#include "host/d3d8/Types.h"

namespace host::d3d8 {

// Where each part of a vertex lies, from the flexible vertex format.
struct VertexLayout {
    bool transformed = false;  // D3DFVF_XYZRHW: positions are already in pixels
    int diffuse = -1;
    int coordinates = 0;
    int firstCoordinate = 0;
    UINT size = 0;

    explicit VertexLayout(DWORD format);
};

// Writes every field of the screen vertices of count vertices stride bytes apart: positions
// through the transform onto the viewport (or as they are, already in pixels), the diffuse
// colour (white without one) and the texture coordinates (0 beyond the vertices' own sets).
void MakeScreenVertices(const VertexLayout& layout, const BYTE* vertices, UINT stride, std::size_t count,
                        const D3DMATRIX& transform, const kol::IntRect& viewport, ScreenVertex* screen);

// The corners of triangle number triangle of a list, strip or fan, as indices into its vertices.
struct Corners {
    std::size_t first;
    std::size_t second;
    std::size_t third;
};
Corners GetCorners(D3DPRIMITIVETYPE type, std::size_t triangle);

// Whether the cull mode drops the triangle: clockwise on the screen (y down) gives a positive area.
bool IsCulled(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, DWORD cull);

}  // namespace host::d3d8
