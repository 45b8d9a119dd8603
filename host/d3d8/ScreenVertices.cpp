/*
 * Turns vertices in a flexible vertex format into ScreenVertex values for the rasterizer.
 * VertexLayout works out each part's byte offset, and MakeScreenVertices picks one of three
 * placements: copying pretransformed pixel positions, mapping through a matrix without a
 * perspective column, or dividing by w. A shared loop then fills the diffuse colour and the
 * texture coordinates the same way for every placement.
 */
#include "host/d3d8/ScreenVertices.h"

#include <algorithm>
#include <cstring>

namespace host::d3d8 {

namespace {

// Where the vertices lie and their parts.
struct VertexSource {
    const BYTE* first;
    UINT stride;
    // Byte offset of the diffuse colour in a vertex, or -1 when it has none.
    int diffuse;
    int firstCoordinate;
    // Already limited to kMaxCoordinateSets.
    int coordinateSets;
};

template <typename Place>
void WriteScreenVertices(const VertexSource& source, std::size_t count, ScreenVertex* screen, Place place) {
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* vertex = source.first + i * source.stride;
        ScreenVertex& out = screen[i];
        place(vertex, out);
        out.diffuse = 0xFFFFFFFF;
        if (source.diffuse >= 0) {
            // memcpy reads each field whatever its alignment within the vertex bytes.
            std::memcpy(&out.diffuse, vertex + source.diffuse, 4);
        }
        for (int set = 0; set < kMaxCoordinateSets; ++set) {
            // Sets beyond the vertex's own are zeroed, so every field of out is written.
            out.coordinates[set] = {0, 0};
            if (set < source.coordinateSets) {
                std::memcpy(out.coordinates[set].data(), vertex + source.firstCoordinate + set * 8, 8);
            }
        }
    }
}

}  // namespace

VertexLayout::VertexLayout(DWORD format) {
    const DWORD position = format & D3DFVF_POSITION_MASK;
    transformed = position == D3DFVF_XYZRHW;
    // Offsets follow the format's order: position (with rhw when transformed), normal, diffuse,
    // specular, then two floats per coordinate set. XYZRHW with a diffuse and one set puts the
    // diffuse at 16, the set at 20 and the size at 28.
    size = transformed ? 16 : 12;
    size += (format & D3DFVF_NORMAL) != 0 ? 12 : 0;
    if ((format & D3DFVF_DIFFUSE) != 0) {
        diffuse = static_cast<int>(size);
        size += 4;
    }
    size += (format & D3DFVF_SPECULAR) != 0 ? 4 : 0;
    firstCoordinate = static_cast<int>(size);
    coordinates = static_cast<int>((format & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    size += static_cast<UINT>(coordinates) * 8;
}

void MakeScreenVertices(const VertexLayout& layout, const BYTE* vertices, UINT stride, std::size_t count,
                        const D3DMATRIX& transform, const kol::IntRect& viewport, ScreenVertex* screen) {
    const VertexSource source{vertices, stride, layout.diffuse, layout.firstCoordinate,
                              std::min(layout.coordinates, kMaxCoordinateSets)};
    if (layout.transformed) {
        WriteScreenVertices(source, count, screen, [](const BYTE* vertex, ScreenVertex& out) {
            // Already in pixels: z and rhw are not read.
            std::memcpy(&out.x, vertex, 4);
            std::memcpy(&out.y, vertex + 4, 4);
        });
        return;
    }
    const D3DMATRIX& m = transform;
    const float halfWidth = static_cast<float>(viewport.Width()) / 2;
    const float halfHeight = static_cast<float>(viewport.Height()) / 2;
    const auto left = static_cast<float>(viewport.left);
    const auto top = static_cast<float>(viewport.top);
    // One component of the row vector (x, y, z, 1) times the matrix.
    auto column = [&m](const float(&position)[3], int index) {
        return position[0] * m.m[0][index] + position[1] * m.m[1][index] + position[2] * m.m[2][index] +
               m.m[3][index];
    };
    // Without a perspective column w is 1 for every finite position, and dividing by it
    // changes nothing: the same numbers, with less arithmetic.
    if (m.m[0][3] == 0 && m.m[1][3] == 0 && m.m[2][3] == 0 && m.m[3][3] == 1) {
        WriteScreenVertices(source, count, screen, [&](const BYTE* vertex, ScreenVertex& out) {
            float position[3];
            std::memcpy(position, vertex, 12);
            // Maps -1..1 onto the viewport with y flipped: on a viewport at left 0 and 640 wide, x
            // -1 lands at 0, 0 at 320 and 1 at 640, and y 1 lands on its top.
            out.x = left + (column(position, 0) + 1) * halfWidth;
            out.y = top + (1 - column(position, 1)) * halfHeight;
        });
        return;
    }
    WriteScreenVertices(source, count, screen, [&](const BYTE* vertex, ScreenVertex& out) {
        float position[3];
        std::memcpy(position, vertex, 12);
        const float clipW = column(position, 3);
        // Behind the eye: placed outside the guard band, so its triangles are skipped.
        const float w = clipW > 0 ? clipW : 1e-30f;
        out.x = left + (column(position, 0) / w + 1) * halfWidth;
        out.y = top + (1 - column(position, 1) / w) * halfHeight;
    });
}

}  // namespace host::d3d8
