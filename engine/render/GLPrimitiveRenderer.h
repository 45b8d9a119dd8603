#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/PrimitiveRenderer.h"

namespace kol::impl {

class GLRenderer;
class GLTexture;

// Where the fields of a vertex of the format start; -1 for an absent field.
struct GLVertexLayout {
    int position = -1;
    int normal = -1;
    int color = -1;
    int texCoords0 = -1;
    int texCoords1 = -1;
};

GLVertexLayout GetGLVertexLayout(int formatFlags);

// Rectangle textures address texels: multiplies the coordinates (u, v) at the
// offset of every vertex by the device texture's size.
void ScaleRectangleTexCoords(uint8_t* vertices, int count, int vertexSize, int offset,
                             const IntSize& textureSize);

// Quads drawn with fixed-function OpenGL: vertices in main memory, client
// vertex arrays and one glDrawElements per draw; the primitive state becomes
// blending, texture environments on up to three units and a model-view matrix.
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
    bool IsCrossFade(const PrimitiveState& state) const;
    void ApplyBlending(const PrimitiveState& state) const;
    void ApplyTextureEnvironment(const PrimitiveState& state);
    void SetModelView(const PrimitiveState& state) const;
    void CopyToScratch(int first, int count, const PrimitiveState& state);
    bool BindTexture(int unit, Texture* texture, int piece, int interpolation);
    void SetTexCoordPointer(int unit, int offset);

    GLRenderer& renderer_;
    GLVertexLayout layout_;
    std::vector<uint8_t> store_;
    std::vector<uint8_t> scratch_;
    std::vector<uint16_t> quadIndices_;
};

}  // namespace kol::impl
