#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/render/PrimitiveState.h"

namespace kol::testing {

// A vertex of the sprites' format: position, colour, texture coordinates.
struct TexturedVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint8_t color[4] = {255, 255, 255, 255};
    float u = 0.0f;
    float v = 0.0f;
};

inline constexpr int kTexturedVertexFormat = kVertexPosition | kVertexColor | kVertexTexCoords0;
static_assert(sizeof(TexturedVertex) == 24);

// The four corners of a rectangle, clockwise from the top left, in one colour.
inline std::array<TexturedVertex, 4> MakeQuad(float left, float top, float right, float bottom,
                                              const Color& color = {}) {
    std::array<TexturedVertex, 4> quad;
    const float corners[4][4] = {
        {left, top, 0, 0}, {right, top, 1, 0}, {right, bottom, 1, 1}, {left, bottom, 0, 1}};
    for (size_t i = 0; i < 4; ++i) {
        quad[i] = {corners[i][0], corners[i][1], 0.0f, {color.red, color.green, color.blue, color.alpha},
                   corners[i][2], corners[i][3]};
    }
    return quad;
}

// The vertices of a recorded draw of the textured format.
inline std::vector<TexturedVertex> ReadTexturedVertices(const std::vector<uint8_t>& bytes) {
    std::vector<TexturedVertex> vertices(bytes.size() / sizeof(TexturedVertex));
    std::memcpy(vertices.data(), bytes.data(), vertices.size() * sizeof(TexturedVertex));
    return vertices;
}

}  // namespace kol::testing
