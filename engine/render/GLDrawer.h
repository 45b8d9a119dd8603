#pragma once

#include <GL/glew.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/base/Color.h"

namespace kol::impl {

class GLRenderer;

// Where the fields of a vertex of the format start; -1 for an absent field.
struct GLVertexLayout {
    int position = -1;
    int normal = -1;
    int color = -1;
    int texCoords0 = -1;
    int texCoords1 = -1;
};

GLVertexLayout GetGLVertexLayout(int formatFlags);

// A texture a draw samples: the OpenGL texture of the piece, its target and the
// version of its content (GLTexture::GetContentVersion). No target: no texture.
struct GLTextureUse {
    GLenum target = 0;
    GLuint name = 0;
    uint64_t version = 0;

    friend bool operator==(const GLTextureUse&, const GLTextureUse&) = default;
};

// One draw of quads in the values its picture depends on: the primitive state,
// the renderer's global alpha, the textures with their content, the vertex
// format and how many vertices. Two equal draws of equal vertices under the
// same view give the same pixels.
struct GLDraw {
    int blendOperation = 0;
    int sourceFactor = 0;
    int destinationFactor = 0;
    int interpolation = 1;
    int colorMode = 0;
    Color color;
    float alpha = 1.0f;
    float textureBlend = 0.5f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float scaleCenterX = 0.0f;
    float scaleCenterY = 0.0f;
    float rotation = 0.0f;
    float rotationCenterX = 0.0f;
    float rotationCenterY = 0.0f;
    GLTextureUse texture0;
    GLTextureUse texture1;
    int vertexFormat = 0;
    int vertexSize = 0;
    int vertexCount = 0;

    friend bool operator==(const GLDraw&, const GLDraw&) = default;
};

// Draws quads with fixed-function OpenGL: vertices in main memory, client vertex
// arrays and one glDrawElements per draw; the draw's state becomes blending,
// texture environments on up to three units and a model-view matrix. The
// projection and the viewport are the caller's. It keeps the filter each
// texture has, so that a texture's filter is set only when it changes.
class GLDrawer {
public:
    explicit GLDrawer(GLRenderer& renderer) : renderer_(renderer) {}

    // The draw's textures must exist.
    void Draw(const GLDraw& draw, const uint8_t* vertices);
    // The textures are being deleted: their names may come back for others.
    void ForgetTextures(const std::vector<GLuint>& names);

private:
    static bool IsCrossFade(const GLDraw& draw);
    void ApplyTextureEnvironment(const GLDraw& draw);
    bool BindTexture(int unit, const GLTextureUse& texture, int interpolation);
    void ApplyFilter(const GLTextureUse& texture, int interpolation);
    const uint16_t* GetQuadIndices(int vertexCount);

    GLRenderer& renderer_;
    std::vector<uint16_t> quadIndices_;
    // The filter last set, by texture name.
    std::unordered_map<GLuint, GLint> filters_;
};

}  // namespace kol::impl
