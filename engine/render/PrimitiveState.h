#pragma once

#include <cstdint>

#include "engine/core/base/Color.h"
#include "engine/core/base/RefCounter.h"
#include "engine/render/Texture.h"

namespace kol {

// Vertex format flags. A vertex holds the present fields in this order:
// position (3 floats), normal (3 floats), colour (4 bytes R, G, B, A in the
// caller's order), texture coordinates 0 (2 floats), texture coordinates 1 (2 floats).
inline constexpr int kVertexPosition = 1;
inline constexpr int kVertexColor = 2;
inline constexpr int kVertexNormal = 4;
inline constexpr int kVertexTexCoords0 = 8;
inline constexpr int kVertexTexCoords1 = 16;

// The size in bytes of a vertex of the format.
int GetVertexSize(int formatFlags);
// Where the colour of a vertex starts, or -1 when the format has none.
int GetVertexColorOffset(int formatFlags);

// Blend operations.
inline constexpr int kBlendOff = 0;
inline constexpr int kBlendAdd = 1;
inline constexpr int kBlendSubtract = 2;
inline constexpr int kBlendReverseSubtract = 3;

// Blend factor codes; any other value counts as zero.
enum BlendFactor : int {
    BlendZero = 0,
    BlendOne = 1,
    BlendDestinationColor = 2,
    BlendOneMinusDestinationColor = 3,
    BlendSourceAlpha = 4,
    BlendOneMinusSourceAlpha = 5,
    BlendDestinationAlpha = 6,
    BlendOneMinusDestinationAlpha = 7,
    BlendSourceAlphaSaturate = 8,
    BlendSourceColor = 9,
    BlendOneMinusSourceColor = 10,
};

// Colour modes: the textures are modulated by the colour, or the colour is added.
inline constexpr int kColorModulate = 0;
inline constexpr int kColorAdd = 1;

// The complete render state of a draw. Copies share the textures.
struct PrimitiveState {
    int blendOperation = kBlendAdd;
    int sourceFactor = BlendSourceAlpha;
    int destinationFactor = BlendOneMinusSourceAlpha;
    int interpolation = 1;  // 1 linear filtering, anything else nearest
    int colorMode = kColorModulate;
    Color color;  // an alpha of 0 draws nothing
    RefCounterPtr<Texture> texture0;
    RefCounterPtr<Texture> texture1;  // blended over texture 0
    int piece0 = 0;
    int piece1 = 0;
    float textureBlend = 0.5f;  // texture 0 x (1 - weight) + texture 1 x weight
    // Positions are scaled about the scale centre, then rotated (degrees) about the rotation centre.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float scaleCenterX = 0.0f;
    float scaleCenterY = 0.0f;
    float rotation = 0.0f;
    float rotationCenterX = 0.0f;
    float rotationCenterY = 0.0f;

    // True when a and b may be drawn by one device call once scale is applied
    // to the vertices: equal blending, filtering, colour, texture 0 and piece 0.
    static bool IsBatchCompatible(const PrimitiveState& a, const PrimitiveState& b) {
        return a.blendOperation == b.blendOperation && a.sourceFactor == b.sourceFactor &&
               a.destinationFactor == b.destinationFactor && a.interpolation == b.interpolation &&
               a.colorMode == b.colorMode && a.color == b.color && a.texture0 == b.texture0 &&
               a.piece0 == b.piece0;
    }
};

// The defaults of the fields, with the given interpolation.
void InitPrimitiveRenderState(int interpolation, PrimitiveState& state);

// Two triangles per quad: for quad k with first vertex v = 4k the indices
// v+3, v+1, v, v+3, v+1, v+2.
void FillQuadIndices(uint16_t* indices, int quadCount);

}  // namespace kol
