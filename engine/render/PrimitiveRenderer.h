#pragma once

#include <cstdint>

#include "engine/core/base/RefCounter.h"
#include "engine/render/PrimitiveState.h"

namespace kol {

class Renderer;
class PrimitiveRendererEvents;

// Colour byte orders of vertices.
inline constexpr int kColorOrderRGBA = 0;
inline constexpr int kColorOrderBGRA = 1;

// The most vertices one draw takes: the quad indices are 16 bits wide.
inline constexpr int kMaxVerticesPerDraw = 65536;

// A vertex buffer of one format, drawn as quads with a primitive state. The
// back end owns the storage and the device draw.
class PrimitiveRenderer : public RefCounter {
public:
    ~PrimitiveRenderer() override;

    int GetCapacity() const { return capacity_; }
    int GetVertexSize() const { return vertexSize_; }
    int GetVertexFormat() const { return formatFlags_; }

    // kColorOrderRGBA or kColorOrderBGRA: the colour byte order the device
    // takes. A device's order never changes.
    virtual int GetColorOrder() const = 0;
    // Rewrites the vertices in place for the device: exchanges red and blue of
    // every colour when the given order differs from the device's. Back ends
    // add their own adjustments.
    virtual void PrepareVertices(uint8_t* vertices, int count, const PrimitiveState& state, int colorOrder);
    // Vertices first to first + count - 1 of the buffer for writing, or null.
    // keep tells the device that the vertices before first are still in use.
    virtual uint8_t* LockVertices(int first, int count, bool keep) = 0;
    virtual void UnlockVertices() = 0;
    // Draws vertices first to first + count - 1 as count / 4 quads. Nothing for
    // no vertices or a colour alpha of 0; otherwise the other batchers flush
    // first and the frame's draw calls grow by one. More than
    // kMaxVerticesPerDraw vertices are refused with a logged error and nothing
    // is drawn.
    void DrawPrimitives(int first, int count, const PrimitiveState& state);

protected:
    PrimitiveRenderer(const RefCounterPtr<Renderer>& renderer, int capacity, int vertexSize, int formatFlags);

    Renderer& GetRenderer() const { return *renderer_; }
    // Applies the state and draws; count is a positive multiple of 4.
    virtual void DrawDevicePrimitives(int first, int count, const PrimitiveState& state) = 0;

private:
    RefCounterPtr<Renderer> renderer_;
    int capacity_;
    int vertexSize_;
    int formatFlags_;
    int colorOffset_;  // -1 without colours
    // GetColorOrder, asked once: PrepareVertices runs for every quad.
    int deviceColorOrder_ = -1;
    PrimitiveRendererEvents* events_;
};

}  // namespace kol
