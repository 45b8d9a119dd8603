/*
 * Computes a sprite's bounds from its frame size, the sign of its scale and its placement, and
 * maps fill-direction names to their constants.
 */
#include "engine/graphics/SpriteBase.h"

namespace kol {

FloatRect GetSpriteBounds(const SpriteBase& sprite, bool withTranslations) {
    const FloatPoint scale = sprite.GetScale(kCombinedComponent);
    // A negative scale gives a negative width, so the rectangle's right lies left of its computed
    // top-left.
    const float width = static_cast<float>(SignWithTolerance(scale.x, kDefaultTolerance) * sprite.GetWidth());
    const float height =
        static_cast<float>(SignWithTolerance(scale.y, kDefaultTolerance) * sprite.GetHeight());
    const FloatPoint topLeft = sprite.GetPlacement().GetTopLeft(width, height, withTranslations);
    return {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
}

int ParseFillDirection(const std::string& text) {
    if (text == "rightleft") {
        return kFillRightLeft;
    }
    if (text == "topbottom") {
        return kFillTopBottom;
    }
    if (text == "bottomtop") {
        return kFillBottomTop;
    }
    return kFillLeftRight;
}

}  // namespace kol
