/*
 * Derives vertex layout from the format flags and builds default states and quad index lists.
 * Sizes and the colour offset follow the field order: position, normal, colour, then two texture
 * coordinate pairs.
 */
#include "engine/render/PrimitiveState.h"

namespace kol {

int GetVertexSize(int formatFlags) {
    int size = 0;
    size += (formatFlags & kVertexPosition) != 0 ? 12 : 0;
    size += (formatFlags & kVertexNormal) != 0 ? 12 : 0;
    size += (formatFlags & kVertexColor) != 0 ? 4 : 0;
    size += (formatFlags & kVertexTexCoords0) != 0 ? 8 : 0;
    size += (formatFlags & kVertexTexCoords1) != 0 ? 8 : 0;
    return size;
}

int GetVertexColorOffset(int formatFlags) {
    if ((formatFlags & kVertexColor) == 0) {
        return -1;
    }
    // Only position and normal come before colour, so the offset is 0, 12 or 24.
    return ((formatFlags & kVertexPosition) != 0 ? 12 : 0) + ((formatFlags & kVertexNormal) != 0 ? 12 : 0);
}

void InitPrimitiveRenderState(int interpolation, PrimitiveState& state) {
    state = PrimitiveState{};
    state.interpolation = interpolation;
}

void FillQuadIndices(uint16_t* indices, int quadCount) {
    for (int quad = 0; quad < quadCount; ++quad) {
        // Indices stay exact up to quad 16383, the last whose vertices fit in 16 bits.
        const auto v = static_cast<uint16_t>(quad * 4);
        uint16_t* out = indices + quad * 6;
        // Example: quad 1 (v = 4) gives 7, 5, 4, 7, 5, 6.
        out[0] = static_cast<uint16_t>(v + 3);
        out[1] = static_cast<uint16_t>(v + 1);
        out[2] = v;
        out[3] = static_cast<uint16_t>(v + 3);
        out[4] = static_cast<uint16_t>(v + 1);
        out[5] = static_cast<uint16_t>(v + 2);
    }
}

}  // namespace kol
