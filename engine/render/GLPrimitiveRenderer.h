#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/GLDrawer.h"
#include "engine/render/PrimitiveRenderer.h"

namespace kol::impl {

class GLRenderer;
class GLTexture;

// Rectangle textures address texels: multiplies the coordinates (u, v) at the
// offset of every vertex by the device texture's size.
void ScaleRectangleTexCoords(uint8_t* vertices, int count, int vertexSize, int offset,
                             const IntSize& textureSize);

// Quads for the OpenGL renderer: vertices in main memory, each draw handed to
// the renderer as a GLDraw with a copy of its vertices, which the renderer draws
// at once or records for the window's frame.
class GLPrimitiveRenderer : public PrimitiveRenderer {
public:
    GLPrimitiveRenderer(GLRenderer& renderer, int capacity, int vertexSize, int formatFlags);

    int GetColorOrder() const override { return kColorOrderRGBA; }
    // With two textures every unit is busy with the cross-fade, so the state's
    // colour and the global alpha are folded into the vertex colours.
    void PrepareVertices(uint8_t* vertices, int count, const PrimitiveState& state, int colorOrder) override;
    uint8_t* LockVertices(int first, int count, bool keep) override;
    void UnlockVertices() override {}

protected:
    void DrawDevicePrimitives(int first, int count, const PrimitiveState& state) override;

private:
    GLDraw DescribeDraw(const PrimitiveState& state, int count) const;
    // The texture when the vertices carry its coordinates, else null.
    static const GLTexture* GetUsedTexture(const RefCounterPtr<Texture>& texture, int texCoordsOffset);
    void CopyToScratch(int first, int count, const PrimitiveState& state);

    GLRenderer& renderer_;
    GLVertexLayout layout_;
    std::vector<uint8_t> store_;
    std::vector<uint8_t> scratch_;
};

}  // namespace kol::impl
