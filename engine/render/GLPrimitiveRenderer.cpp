#include "engine/render/GLPrimitiveRenderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

#include "engine/render/GLRenderer.h"
#include "engine/render/GLTexture.h"

namespace kol::impl {
namespace {

constexpr int kFullFormat = kVertexPosition | kVertexColor | kVertexTexCoords0 | kVertexTexCoords1;

GLenum ToGLBlendFactor(int factor) {
    static constexpr GLenum kFactors[] = {GL_ZERO,
                                          GL_ONE,
                                          GL_DST_COLOR,
                                          GL_ONE_MINUS_DST_COLOR,
                                          GL_SRC_ALPHA,
                                          GL_ONE_MINUS_SRC_ALPHA,
                                          GL_DST_ALPHA,
                                          GL_ONE_MINUS_DST_ALPHA,
                                          GL_SRC_ALPHA_SATURATE,
                                          GL_SRC_COLOR,
                                          GL_ONE_MINUS_SRC_COLOR};
    return factor >= 0 && factor <= BlendOneMinusSourceColor ? kFactors[factor] : GL_ZERO;
}

void SelectUnit(int unit) {
    if (glActiveTexture != nullptr) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    }
}

void SelectClientUnit(int unit) {
    if (glClientActiveTexture != nullptr) {
        glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    }
}

uint8_t ScaleAlpha(float globalAlpha, uint8_t alpha) {
    return static_cast<uint8_t>(globalAlpha * static_cast<float>(alpha));
}

void SetCombine(GLenum rgbMode, GLenum alphaMode) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, static_cast<GLint>(rgbMode));
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, static_cast<GLint>(alphaMode));
}

void SetSources(GLenum source0, GLenum source1) {
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, static_cast<GLint>(source0));
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, static_cast<GLint>(source0));
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, static_cast<GLint>(source1));
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, static_cast<GLint>(source1));
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
}

}  // namespace

GLVertexLayout GetGLVertexLayout(int formatFlags) {
    GLVertexLayout layout;
    int offset = 0;
    const auto take = [&](int flag, int size) {
        if ((formatFlags & flag) == 0) {
            return -1;
        }
        const int at = offset;
        offset += size;
        return at;
    };
    layout.position = take(kVertexPosition, 12);
    layout.normal = take(kVertexNormal, 12);
    layout.color = take(kVertexColor, 4);
    layout.texCoords0 = take(kVertexTexCoords0, 8);
    layout.texCoords1 = take(kVertexTexCoords1, 8);
    return layout;
}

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

uint8_t* GLPrimitiveRenderer::LockVertices(int first, int /*count*/, bool /*keep*/) {
    return store_.data() + static_cast<size_t>(first) * static_cast<size_t>(GetVertexSize());
}

bool GLPrimitiveRenderer::IsCrossFade(const PrimitiveState& state) const {
    return glActiveTexture != nullptr && layout_.texCoords0 >= 0 && layout_.texCoords1 >= 0 &&
           state.texture0 && state.texture1;
}

void GLPrimitiveRenderer::DrawDevicePrimitives(int first, int count, const PrimitiveState& state) {
    ApplyBlending(state);
    ApplyTextureEnvironment(state);
    SetModelView(state);
    CopyToScratch(first, count, state);

    const auto stride = static_cast<GLsizei>(GetVertexSize());
    const uint8_t* base = scratch_.data();
    if (layout_.position >= 0) {
        glVertexPointer(3, GL_FLOAT, stride, base + layout_.position);
        glEnableClientState(GL_VERTEX_ARRAY);
    }
    if (layout_.normal >= 0) {
        glNormalPointer(GL_FLOAT, stride, base + layout_.normal);
        glEnableClientState(GL_NORMAL_ARRAY);
    }
    if (layout_.color >= 0) {
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, base + layout_.color);
        glEnableClientState(GL_COLOR_ARRAY);
    }
    const int units = renderer_.GetTextureUnits();
    bool unit0 = false;
    bool unit1 = false;
    bool unit2 = false;
    if (state.texture0 && layout_.texCoords0 >= 0) {
        unit0 = BindTexture(0, state.texture0.Get(), state.piece0, state.interpolation);
        SetTexCoordPointer(0, layout_.texCoords0);
    }
    if (state.texture1 && layout_.texCoords1 >= 0) {
        unit1 = units > 1 && BindTexture(1, state.texture1.Get(), state.piece1, state.interpolation);
        unit2 = units > 2 && BindTexture(2, state.texture1.Get(), state.piece1, state.interpolation);
        SetTexCoordPointer(1, layout_.texCoords1);
    }

    if (quadIndices_.empty()) {
        quadIndices_.resize(static_cast<size_t>(GetCapacity() / 4 * 6));
        FillQuadIndices(quadIndices_.data(), GetCapacity() / 4);
    }
    glDrawElements(GL_TRIANGLES, count / 4 * 6, GL_UNSIGNED_SHORT, quadIndices_.data());

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    if (state.texture1 && layout_.texCoords1 >= 0) {
        const GLenum target = static_cast<GLTexture&>(*state.texture1).GetTarget();
        if (unit2) {
            SelectUnit(2);
            glDisable(target);
        }
        if (unit1) {
            SelectUnit(1);
            glDisable(target);
        }
        SelectClientUnit(1);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (state.texture0 && layout_.texCoords0 >= 0) {
        SelectClientUnit(0);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        if (unit0) {
            SelectUnit(0);
            glDisable(static_cast<GLTexture&>(*state.texture0).GetTarget());
        }
    }
    SelectUnit(0);
}

void GLPrimitiveRenderer::ApplyBlending(const PrimitiveState& state) const {
    if (state.blendOperation == kBlendOff) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(ToGLBlendFactor(state.sourceFactor), ToGLBlendFactor(state.destinationFactor));
    if (glBlendEquation != nullptr) {
        GLenum equation = GL_FUNC_ADD;
        if (state.blendOperation == kBlendSubtract) {
            equation = GL_FUNC_SUBTRACT;
        } else if (state.blendOperation == kBlendReverseSubtract) {
            equation = GL_FUNC_REVERSE_SUBTRACT;
        }
        glBlendEquation(equation);
    }
}

void GLPrimitiveRenderer::ApplyTextureEnvironment(const PrimitiveState& state) {
    const Color& color = state.color;
    const float alpha = renderer_.GetAlpha();
    if (IsCrossFade(state)) {
        glColor4ub(color.red, color.green, color.blue, ScaleAlpha(alpha, color.alpha));
        SelectUnit(0);
        SetCombine(GL_REPLACE, GL_REPLACE);
        SetSources(GL_TEXTURE, GL_PREVIOUS);
        SelectUnit(1);
        const GLfloat blend[4] = {0.0f, 0.0f, 0.0f, state.textureBlend};
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, blend);
        SetCombine(GL_INTERPOLATE, GL_INTERPOLATE);
        SetSources(GL_PREVIOUS, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, GL_CONSTANT);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_ALPHA, GL_CONSTANT);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        if (renderer_.GetTextureUnits() >= 3) {
            SelectUnit(2);
            SetCombine(GL_MODULATE, GL_MODULATE);
            SetSources(GL_PREVIOUS, GL_PRIMARY_COLOR);
        }
        SelectUnit(0);
        return;
    }
    SelectUnit(0);
    if (state.colorMode == kColorModulate) {
        glColor4ub(color.red, color.green, color.blue, ScaleAlpha(alpha, color.alpha));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        return;
    }
    const GLfloat constant[4] = {color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f,
                                 alpha * static_cast<float>(color.alpha) / 255.0f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    SetCombine(GL_ADD, GL_MODULATE);
    SetSources(GL_TEXTURE, GL_CONSTANT);
}

void GLPrimitiveRenderer::SetModelView(const PrimitiveState& state) const {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (state.rotation == 0.0f && state.scaleX == 1.0f && state.scaleY == 1.0f) {
        return;
    }
    glTranslatef(state.rotationCenterX, state.rotationCenterY, 0.0f);
    glRotatef(-state.rotation, 0.0f, 0.0f, 1.0f);
    glTranslatef(state.scaleCenterX - state.rotationCenterX, state.scaleCenterY - state.rotationCenterY,
                 0.0f);
    glScalef(state.scaleX, state.scaleY, 1.0f);
    glTranslatef(-state.scaleCenterX, -state.scaleCenterY, 0.0f);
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

bool GLPrimitiveRenderer::BindTexture(int unit, Texture* texture, int piece, int interpolation) {
    if (texture == nullptr || (unit > 0 && glActiveTexture == nullptr) ||
        unit >= renderer_.GetTextureUnits()) {
        return false;
    }
    auto& glTexture = static_cast<GLTexture&>(*texture);
    SelectUnit(unit);
    glEnable(glTexture.GetTarget());
    glBindTexture(glTexture.GetTarget(), glTexture.GetPieceTextureName(piece));
    glTexture.ApplyFilter(interpolation);
    return true;
}

void GLPrimitiveRenderer::SetTexCoordPointer(int unit, int offset) {
    SelectClientUnit(unit);
    glTexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(GetVertexSize()), scratch_.data() + offset);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

}  // namespace kol::impl
