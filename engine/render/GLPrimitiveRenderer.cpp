/*
 * Keeps vertices in a main-memory store that LockVertices hands out directly. Each draw copies its
 * range into scratch_, scales the coordinates of rectangle textures to texels there, and submits a
 * GLDraw with the copy to the GLRenderer. The store therefore keeps the caller's normalized
 * coordinates. With two textures and the full format, PrepareVertices also folds the state colour
 * and the global alpha into the vertex colours.
 */
#include "engine/render/GLPrimitiveRenderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

#include "engine/render/GLRenderer.h"
#include "engine/render/GLTexture.h"

namespace kol::impl {
namespace {

// The format PrepareVertices needs before it folds the state colour into the vertices.
constexpr int kFullFormat = kVertexPosition | kVertexColor | kVertexTexCoords0 | kVertexTexCoords1;

uint8_t ScaleAlpha(float globalAlpha, uint8_t alpha) {
    return static_cast<uint8_t>(globalAlpha * static_cast<float>(alpha));
}

// No texture gives target 0, which the drawer takes as no texture. The content version goes into
// the draw, so a changed texture makes an otherwise equal frame differ.
GLTextureUse DescribeTexture(const GLTexture* texture, int piece) {
    if (texture == nullptr) {
        return {};
    }
    return {texture->GetTarget(), texture->GetPieceTextureName(piece), texture->GetContentVersion()};
}

}  // namespace

// Rectangle textures are addressed in texels: a u of 0.5 on a side of 256 becomes 128. memcpy
// reads the floats wherever the offset puts them.
void ScaleRectangleTexCoords(uint8_t* vertices, int count, int vertexSize, int offset,
                             const IntSize& textureSize) {
    uint8_t* at = vertices + offset;
    for (int i = 0; i < count; ++i, at += vertexSize) {
        float uv[2];
        std::memcpy(uv, at, sizeof(uv));
        uv[0] *= static_cast<float>(textureSize.width);
        uv[1] *= static_cast<float>(textureSize.height);
        std::memcpy(at, uv, sizeof(uv));
    }
}

GLPrimitiveRenderer::GLPrimitiveRenderer(GLRenderer& renderer, int capacity, int vertexSize, int formatFlags)
    : PrimitiveRenderer(RefCounterPtr<Renderer>(&renderer), capacity, vertexSize, formatFlags),
      renderer_(renderer),
      layout_(GetGLVertexLayout(formatFlags)),
      store_(static_cast<size_t>(capacity) * static_cast<size_t>(vertexSize)) {}

// Runs after the base preparation. Modulate gives c * s / 255, so 200 and 128 give 100; add gives
// the clamped sum for RGB only. Alpha is always modulated, then scaled by the global alpha: 255,
// then a state alpha of 128 and a global alpha of 0.5 give 128, then 64.
void GLPrimitiveRenderer::PrepareVertices(uint8_t* vertices, int count, const PrimitiveState& state,
                                          int colorOrder) {
    PrimitiveRenderer::PrepareVertices(vertices, count, state, colorOrder);
    if ((GetVertexFormat() & kFullFormat) != kFullFormat || !state.texture1) {
        return;
    }
    const uint8_t stateColor[4] = {state.color.red, state.color.green, state.color.blue, state.color.alpha};
    uint8_t* color = vertices + layout_.color;
    for (int i = 0; i < count; ++i, color += GetVertexSize()) {
        for (int c = 0; c < 4; ++c) {
            const bool add = state.colorMode == kColorAdd && c < 3;
            color[c] = add ? static_cast<uint8_t>(std::min(255, color[c] + stateColor[c]))
                           : static_cast<uint8_t>(color[c] * stateColor[c] / 255);
        }
        color[3] = ScaleAlpha(renderer_.GetAlpha(), color[3]);
    }
}

// count and keep are not used: the caller writes straight into the store.
uint8_t* GLPrimitiveRenderer::LockVertices(int first, int /*count*/, bool /*keep*/) {
    return store_.data() + static_cast<size_t>(first) * static_cast<size_t>(GetVertexSize());
}

// scratch_ is reused by every draw, so the pointer passed on is valid only until the next draw.
void GLPrimitiveRenderer::DrawDevicePrimitives(int first, int count, const PrimitiveState& state) {
    CopyToScratch(first, count, state);
    renderer_.SubmitDraw(DescribeDraw(state, count), scratch_.data());
}

// The global alpha is read when the draw is described. A texture is described only when the format
// has its coordinates.
GLDraw GLPrimitiveRenderer::DescribeDraw(const PrimitiveState& state, int count) const {
    GLDraw draw;
    draw.blendOperation = state.blendOperation;
    draw.sourceFactor = state.sourceFactor;
    draw.destinationFactor = state.destinationFactor;
    draw.interpolation = state.interpolation;
    draw.colorMode = state.colorMode;
    draw.color = state.color;
    draw.alpha = renderer_.GetAlpha();
    draw.textureBlend = state.textureBlend;
    draw.scaleX = state.scaleX;
    draw.scaleY = state.scaleY;
    draw.scaleCenterX = state.scaleCenterX;
    draw.scaleCenterY = state.scaleCenterY;
    draw.rotation = state.rotation;
    draw.rotationCenterX = state.rotationCenterX;
    draw.rotationCenterY = state.rotationCenterY;
    draw.texture0 = DescribeTexture(GetUsedTexture(state.texture0, layout_.texCoords0), state.piece0);
    draw.texture1 = DescribeTexture(GetUsedTexture(state.texture1, layout_.texCoords1), state.piece1);
    draw.vertexFormat = GetVertexFormat();
    draw.vertexSize = GetVertexSize();
    draw.vertexCount = count;
    return draw;
}

// Every texture given here must be a GLTexture; none is used when the format lacks its
// coordinates.
const GLTexture* GLPrimitiveRenderer::GetUsedTexture(const RefCounterPtr<Texture>& texture,
                                                     int texCoordsOffset) {
    if (!texture || texCoordsOffset < 0) {
        return nullptr;
    }
    return &static_cast<const GLTexture&>(*texture);
}

// The draw works on a copy: rectangle textures need texel coordinates, and the
// caller's vertices may be drawn again with another texture.
void GLPrimitiveRenderer::CopyToScratch(int first, int count, const PrimitiveState& state) {
    const size_t size = static_cast<size_t>(GetVertexSize());
    const auto begin = store_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(first) * size);
    scratch_.assign(begin, begin + static_cast<std::ptrdiff_t>(static_cast<size_t>(count) * size));
    const auto scale = [&](const RefCounterPtr<Texture>& texture, int piece, int offset) {
        if (texture && offset >= 0 &&
            static_cast<GLTexture&>(*texture).GetTarget() == GL_TEXTURE_RECTANGLE_ARB) {
            ScaleRectangleTexCoords(scratch_.data(), count, GetVertexSize(), offset,
                                    texture->GetPieceTextureSize(piece));
        }
    };
    scale(state.texture0, state.piece0, layout_.texCoords0);
    scale(state.texture1, state.piece1, layout_.texCoords1);
}

}  // namespace kol::impl
