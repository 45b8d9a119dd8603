/*
 * Implements a primitive renderer over a byte buffer in memory. Locks return pointers into the
 * buffer and log each accepted range. Device draws copy the drawn vertex bytes, the leading quad
 * indices and the state into the owning RecordingRenderer's draws.
 */
#include "engine/render/testing/RecordingPrimitiveRenderer.h"

#include <utility>

namespace kol::testing {

// quadIndices_ holds six indices per whole quad: a capacity of 1000 gives 250 quads and 1500
// indices. Vertices beyond a multiple of 4 get no indices.
RecordingPrimitiveRenderer::RecordingPrimitiveRenderer(RecordingRenderer& renderer, int capacity,
                                                       int vertexSize, int formatFlags)
    : PrimitiveRenderer(renderer.GetReference(), capacity, vertexSize, formatFlags),
      recorder_(renderer),
      colorOrder_(renderer.GetDevice().vertexColorOrder),
      buffer_(static_cast<size_t>(capacity) * static_cast<size_t>(vertexSize)),
      quadIndices_(static_cast<size_t>(capacity / 4 * 6)) {
    FillQuadIndices(quadIndices_.data(), capacity / 4);
}

uint8_t* RecordingPrimitiveRenderer::LockVertices(int first, int count, bool keep) {
    // A rejected range is not logged and does not set locked_.
    if (first < 0 || count < 0 || first + count > GetCapacity()) {
        return nullptr;
    }
    locks_.push_back({first, count, keep});
    locked_ = true;
    return buffer_.data() + static_cast<size_t>(first) * static_cast<size_t>(GetVertexSize());
}

void RecordingPrimitiveRenderer::DrawDevicePrimitives(int first, int count, const PrimitiveState& state) {
    RecordedDraw draw;
    draw.primitiveRenderer = this;
    draw.first = first;
    draw.count = count;
    draw.state = state;
    // The copied state keeps no texture references, so a recorded draw does not hold its textures
    // alive; their addresses are stored instead.
    draw.state.texture0.Reset();
    draw.state.texture1.Reset();
    draw.texture0 = state.texture0.Get();
    draw.texture1 = state.texture1.Get();
    const size_t size = static_cast<size_t>(GetVertexSize());
    draw.vertices.assign(buffer_.begin() + static_cast<ptrdiff_t>(first * size),
                         buffer_.begin() + static_cast<ptrdiff_t>((first + count) * size));
    // A draw of 8 vertices takes the first 12 indices; a count that is not a multiple of 4 drops
    // the leftover vertices from the indices.
    draw.indices.assign(quadIndices_.begin(), quadIndices_.begin() + count / 4 * 6);
    recorder_.draws.push_back(std::move(draw));
}

}  // namespace kol::testing
