#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/testing/RecordingRenderer.h"

namespace kol {

// A vertex of the particle libraries' format as the device receives it:
// position, colour bytes and one texture coordinate pair, 24 bytes.
struct ParticleVertex {
    float x, y, z;
    uint8_t color[4];
    float u, v;
};
static_assert(sizeof(ParticleVertex) == 24);

inline std::vector<ParticleVertex> ReadVertices(const testing::RecordedDraw& draw) {
    std::vector<ParticleVertex> vertices(draw.vertices.size() / sizeof(ParticleVertex));
    std::memcpy(vertices.data(), draw.vertices.data(), vertices.size() * sizeof(ParticleVertex));
    return vertices;
}

}  // namespace kol
