/*
 * Keeps five components each of scale, rotation and alpha, plus one colour. The combined scale is
 * cached on every set, while the combined rotation and alpha are recomputed on each call.
 */
#include "engine/graphics/GraphicCapabilities.h"

namespace kol {

void GraphicCapabilities::SetScale(const FloatPoint& scale, int index) {
    if (IsComponent(index)) {
        scales_[index] = scale;
        // The combination is refreshed on every accepted set, so reading it at draw time costs
        // nothing.
        combinedScale_ = CombineScales(scales_);
    }
}

void GraphicCapabilities::SetRotation(float angle, int index) {
    if (IsComponent(index)) {
        rotations_[index] = angle;
    }
}

float GraphicCapabilities::GetRotation(int index) const {
    if (IsComponent(index)) {
        return rotations_[index];
    }
    // The combined rotation is the sum of the components: components 30 and -10 give 20.
    float sum = 0.0f;
    for (const float rotation : rotations_) {
        sum += rotation;
    }
    return sum;
}

void GraphicCapabilities::SetAlpha(float alpha, int index) {
    if (!IsComponent(index)) {
        return;
    }
    // The negated comparison also catches NaN, and negatives become 0.
    if (!(alpha > 0.0f)) {
        alpha = 0.0f;
    } else if (alpha >= 1.0f) {
        alpha = 1.0f;
    }
    alphas_[index] = alpha;
}

float GraphicCapabilities::GetAlpha(int index) const {
    if (IsComponent(index)) {
        return alphas_[index];
    }
    // The combined alpha is the product of the components: two components of 0.5 give 0.25.
    float product = 1.0f;
    for (const float alpha : alphas_) {
        product *= alpha;
    }
    return product;
}

float GraphicCapabilities::GetDrawingRotation() const {
    const float rotation = GetRotation(kCombinedComponent);
    return -0.001f < rotation && rotation < 0.001f ? 0.0f : rotation;
}

Color GraphicCapabilities::GetDrawingColor() const {
    Color color = color_;
    // With a colour alpha of 200 and a combined alpha of 0.25, the byte becomes 50. The cast
    // truncates, so 0.3 × 255 = 76.5 gives 76.
    color.alpha = static_cast<uint8_t>(GetAlpha(kCombinedComponent) * static_cast<float>(color_.alpha));
    return color;
}

void GraphicCapabilities::ApplyScale(PrimitiveState& state) const {
    const FloatPoint scale = GetDrawingScale();
    state.scaleX = scale.x;
    state.scaleY = scale.y;
}

}  // namespace kol
