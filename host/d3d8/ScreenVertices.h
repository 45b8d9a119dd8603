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
inline Corners GetCorners(D3DPRIMITIVETYPE type, std::size_t triangle) {
    if (type == D3DPT_TRIANGLELIST) {
        return {3 * triangle, 3 * triangle + 1, 3 * triangle + 2};
    }
    if (type == D3DPT_TRIANGLESTRIP) {
        const bool odd = triangle % 2 != 0;
        return {triangle + (odd ? 1 : 0), triangle + (odd ? 0 : 1), triangle + 2};
    }
    return {0, triangle + 1, triangle + 2};
}

// Whether the cull mode drops the triangle: clockwise on the screen (y down) gives a positive area.
inline bool IsCulled(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, DWORD cull) {
    if (cull == D3DCULL_NONE) {
        return false;
    }
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    return (cull == D3DCULL_CCW && area < 0) || (cull == D3DCULL_CW && area > 0);
}

}  // namespace host::d3d8
