/*
 * Turns one GLDraw into fixed-function OpenGL calls over client vertex arrays. Draw sets blending,
 * the texture environments and the model-view matrix, then points the arrays into the caller's
 * vertices at offsets from GetGLVertexLayout and binds up to three texture units. It draws every
 * four vertices as two triangles from a shared index buffer, then disables the arrays and the
 * units it enabled and leaves unit 0 selected. Filters are cached by texture name, so
 * ForgetTextures must run before a deleted name is reused.
 */
#include "engine/render/GLDrawer.h"

#include "engine/render/GLRenderer.h"
#include "engine/render/PrimitiveState.h"

namespace kol::impl {
namespace {

// The table's order must follow the blend factor numbers from 0 up to BlendOneMinusSourceColor:
// factor 4 gives GL_SRC_ALPHA. A negative or larger number gives GL_ZERO.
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

// Without the multitexture entry point nothing is selected and unit 0 stays in use; BindTexture
// refuses every other unit in that case.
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

// Truncates: a global alpha of 0.5 on an alpha of 255 gives 127.5, stored as 127.
uint8_t ScaleAlpha(float globalAlpha, uint8_t alpha) {
    return static_cast<uint8_t>(globalAlpha * static_cast<float>(alpha));
}

void SetCombine(GLenum rgbMode, GLenum alphaMode) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, static_cast<GLint>(rgbMode));
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, static_cast<GLint>(alphaMode));
}

// RGB and alpha take the same two sources, each with its plain colour or alpha operand.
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

void ApplyBlending(const GLDraw& draw) {
    if (draw.blendOperation == kBlendOff) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(ToGLBlendFactor(draw.sourceFactor), ToGLBlendFactor(draw.destinationFactor));
    if (glBlendEquation != nullptr) {
        GLenum equation = GL_FUNC_ADD;
        if (draw.blendOperation == kBlendSubtract) {
            equation = GL_FUNC_SUBTRACT;
        } else if (draw.blendOperation == kBlendReverseSubtract) {
            equation = GL_FUNC_REVERSE_SUBTRACT;
        }
        glBlendEquation(equation);
    }
}

void SetModelView(const GLDraw& draw) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // With no rotation and a scale of 1 on both axes the matrix stays identity.
    if (draw.rotation == 0.0f && draw.scaleX == 1.0f && draw.scaleY == 1.0f) {
        return;
    }
    // Read from the vertex up: move the scale centre to the origin, scale, move to the scale
    // centre's offset from the rotation centre, rotate by the negated angle in degrees, then move
    // back by the rotation centre. Scaling by 2 about (10, 10) with no rotation takes the point
    // (11, 10) to (12, 10).
    glTranslatef(draw.rotationCenterX, draw.rotationCenterY, 0.0f);
    glRotatef(-draw.rotation, 0.0f, 0.0f, 1.0f);
    glTranslatef(draw.scaleCenterX - draw.rotationCenterX, draw.scaleCenterY - draw.rotationCenterY, 0.0f);
    glScalef(draw.scaleX, draw.scaleY, 1.0f);
    glTranslatef(-draw.scaleCenterX, -draw.scaleCenterY, 0.0f);
}

// Two floats per vertex, stepping by the stride of the whole vertex.
void SetTexCoordPointer(int unit, int stride, const uint8_t* coordinates) {
    SelectClientUnit(unit);
    glTexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(stride), coordinates);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Fields absent from the layout (-1) stay disabled. Position is three floats, normal three floats,
// colour four bytes.
void EnableArrays(const GLVertexLayout& layout, int stride, const uint8_t* vertices) {
    const auto glStride = static_cast<GLsizei>(stride);
    if (layout.position >= 0) {
        glVertexPointer(3, GL_FLOAT, glStride, vertices + layout.position);
        glEnableClientState(GL_VERTEX_ARRAY);
    }
    if (layout.normal >= 0) {
        glNormalPointer(GL_FLOAT, glStride, vertices + layout.normal);
        glEnableClientState(GL_NORMAL_ARRAY);
    }
    if (layout.color >= 0) {
        glColorPointer(4, GL_UNSIGNED_BYTE, glStride, vertices + layout.color);
        glEnableClientState(GL_COLOR_ARRAY);
    }
}

// All three arrays are disabled whatever EnableArrays enabled; the texture coordinate arrays are
// left to UnbindTextures.
void DisableArrays() {
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

// Leaves unit 0 selected, every unit that the draw bound disabled again.
void UnbindTextures(const GLDraw& draw, const bool bound[3]) {
    // The second texture may sit on both units 1 and 2, so each of them that was bound is disabled
    // with its target.
    if (draw.texture1.target != 0) {
        for (int unit = 2; unit >= 1; --unit) {
            if (bound[unit]) {
                SelectUnit(unit);
                glDisable(draw.texture1.target);
            }
        }
        SelectClientUnit(1);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (draw.texture0.target != 0) {
        SelectClientUnit(0);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        if (bound[0]) {
            SelectUnit(0);
            glDisable(draw.texture0.target);
        }
    }
    SelectUnit(0);
}

}  // namespace

// Fields sit in a fixed order with no padding: position 12 bytes, normal 12, colour 4, each set of
// texture coordinates 8. Position, colour and first coordinates give offsets 0, 12 and 16, with
// normal and second coordinates at -1.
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

void GLDrawer::Draw(const GLDraw& draw, const uint8_t* vertices) {
    const GLVertexLayout layout = GetGLVertexLayout(draw.vertexFormat);
    ApplyBlending(draw);
    ApplyTextureEnvironment(draw);
    SetModelView(draw);
    EnableArrays(layout, draw.vertexSize, vertices);

    // bound records which units were really enabled, so UnbindTextures disables only those.
    const int units = renderer_.GetTextureUnits();
    bool bound[3] = {false, false, false};
    // A texture has a target only when the format has its coordinates
    // (GLPrimitiveRenderer::DescribeDraw gives no texture otherwise), so the offset used here is
    // not -1.
    if (draw.texture0.target != 0) {
        bound[0] = BindTexture(0, draw.texture0, draw.interpolation);
        SetTexCoordPointer(0, draw.vertexSize, vertices + layout.texCoords0);
    }
    if (draw.texture1.target != 0) {
        // The second texture also goes on unit 2, because a fixed-function stage applies its
        // environment only while a texture is enabled on its unit. Unit 2 is where a cross-fade
        // modulates by the colour.
        bound[1] = units > 1 && BindTexture(1, draw.texture1, draw.interpolation);
        bound[2] = units > 2 && BindTexture(2, draw.texture1, draw.interpolation);
        SetTexCoordPointer(1, draw.vertexSize, vertices + layout.texCoords1);
    }
    // Each quad of four vertices becomes two triangles of six indices: 8 vertices draw 12 indices,
    // and a remainder of one to three vertices is not drawn.
    glDrawElements(GL_TRIANGLES, draw.vertexCount / 4 * 6, GL_UNSIGNED_SHORT,
                   GetQuadIndices(draw.vertexCount));
    DisableArrays();
    UnbindTextures(draw, bound);
}

// A deleted name may be given to a new texture, and a stale entry would make ApplyFilter skip
// setting that texture's filter.
void GLDrawer::ForgetTextures(const std::vector<GLuint>& names) {
    for (const GLuint name : names) {
        filters_.erase(name);
    }
}

bool GLDrawer::IsCrossFade(const GLDraw& draw) {
    // Needs both textures and the multitexture entry point; otherwise the single-texture path
    // runs.
    return glActiveTexture != nullptr && draw.texture0.target != 0 && draw.texture1.target != 0;
}

// Texture 0 replaces, texture 1 is mixed in by the weight, and a third unit
// modulates by the colour; with fewer units the vertex colours carry it.
void GLDrawer::ApplyTextureEnvironment(const GLDraw& draw) {
    const Color& color = draw.color;
    if (IsCrossFade(draw)) {
        glColor4ub(color.red, color.green, color.blue, ScaleAlpha(draw.alpha, color.alpha));
        SelectUnit(0);
        SetCombine(GL_REPLACE, GL_REPLACE);
        SetSources(GL_TEXTURE, GL_PREVIOUS);
        SelectUnit(1);
        // Unit 1 computes unit 0's result times (1 - b) plus texture 1 times b, because the third
        // argument is one minus the constant alpha b. A blend of 0.25 gives 75% of texture 0 and
        // 25% of texture 1.
        const GLfloat blend[4] = {0.0f, 0.0f, 0.0f, draw.textureBlend};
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
    // Modulate: the texel times the current colour, whose alpha carries the global alpha.
    if (draw.colorMode == kColorModulate) {
        glColor4ub(color.red, color.green, color.blue, ScaleAlpha(draw.alpha, color.alpha));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        return;
    }
    // Add mode: the state colour becomes the environment constant. RGB is the texel plus the
    // constant, clamped at 1, and alpha is the texel's alpha times the constant's. A texel red of
    // 0.5 with a colour red of 0.4 gives 0.9.
    const GLfloat constant[4] = {color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f,
                                 draw.alpha * static_cast<float>(color.alpha) / 255.0f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    SetCombine(GL_ADD, GL_MODULATE);
    SetSources(GL_TEXTURE, GL_CONSTANT);
}

bool GLDrawer::BindTexture(int unit, const GLTextureUse& texture, int interpolation) {
    // Unit 0 needs no entry point. A unit beyond the renderer's count is refused, and the caller
    // then leaves it unbound.
    if ((unit > 0 && glActiveTexture == nullptr) || unit >= renderer_.GetTextureUnits()) {
        return false;
    }
    SelectUnit(unit);
    glEnable(texture.target);
    glBindTexture(texture.target, texture.name);
    ApplyFilter(texture, interpolation);
    return true;
}

// The texture must be bound.
void GLDrawer::ApplyFilter(const GLTextureUse& texture, int interpolation) {
    // Any interpolation other than 1 means nearest. The first use of a name always sets both
    // filters; later uses set them only when the filter changed.
    const GLint filter = interpolation == 1 ? GL_LINEAR : GL_NEAREST;
    const auto [known, added] = filters_.try_emplace(texture.name, filter);
    if (!added && known->second == filter) {
        return;
    }
    known->second = filter;
    glTexParameteri(texture.target, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(texture.target, GL_TEXTURE_MIN_FILTER, filter);
}

const uint16_t* GLDrawer::GetQuadIndices(int vertexCount) {
    // The buffer only grows and is shared by every draw: a smaller draw uses its start. The
    // pointer stays valid until the next growth.
    const size_t needed = static_cast<size_t>(vertexCount / 4 * 6);
    if (quadIndices_.size() < needed) {
        quadIndices_.resize(needed);
        FillQuadIndices(quadIndices_.data(), vertexCount / 4);
    }
    return quadIndices_.data();
}

}  // namespace kol::impl
