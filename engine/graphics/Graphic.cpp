/*
 * Holds the placement lookup that graphics share, plus helpers that write blending outputs and
 * snap and combine scale components.
 */
#include "engine/graphics/Graphic.h"

namespace kol {

const ObjectPlacement& Graphic::GetPlacement() const {
    // A shared placement, once set, replaces the graphic's own in both overloads; the graphic's
    // own placement is then left untouched.
    return sharedPlacement_ != nullptr ? *sharedPlacement_ : placement_;
}

ObjectPlacement& Graphic::GetPlacement() {
    return sharedPlacement_ != nullptr ? *sharedPlacement_ : placement_;
}

void WriteBlending(const Blending& blending, int* operation, int* sourceFactor, int* destinationFactor) {
    // Each output is written only when its pointer is non-null, so a caller can ask for one factor
    // alone.
    if (operation != nullptr) {
        *operation = blending.operation;
    }
    if (sourceFactor != nullptr) {
        *sourceFactor = blending.sourceFactor;
    }
    if (destinationFactor != nullptr) {
        *destinationFactor = blending.destinationFactor;
    }
}

namespace {

float SnapToOne(float value) {
    const float difference = value - 1.0f;
    // Values within 0.001 of 1 become exactly 1: 0.9995 snaps, 1.002 stays.
    return -0.001f < difference && difference < 0.001f ? 1.0f : value;
}

}  // namespace

FloatPoint SnapScaleToOne(const FloatPoint& scale) {
    return {SnapToOne(scale.x), SnapToOne(scale.y)};
}

FloatPoint CombineScales(const FloatPoint (&scales)[kCapabilityComponentCount]) {
    // Every component is multiplied in: (2, 1) with (0.5, 3) gives (1, 3).
    FloatPoint product{1.0f, 1.0f};
    for (const FloatPoint& scale : scales) {
        product.x *= scale.x;
        product.y *= scale.y;
    }
    return product;
}

}  // namespace kol
