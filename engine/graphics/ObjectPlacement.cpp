#include "engine/graphics/ObjectPlacement.h"

#include <cmath>

namespace kol {

float GetRectEdge(const FloatRect& rect, int anchor) {
    switch (anchor) {
        case kAnchorLeft:
            return rect.left;
        case kAnchorTop:
            return rect.top;
        case kAnchorRight:
            return rect.right;
        case kAnchorBottom:
            return rect.bottom;
        case kAnchorHorizontalMiddle:
            return std::floor((rect.left + rect.right) / 2.0f);
        case kAnchorVerticalMiddle:
            return std::floor((rect.top + rect.bottom) / 2.0f);
        default:
            return 0.0f;
    }
}

FloatPoint SumPlacementOffsets(const PlacementOffsets& offsets) {
    FloatPoint sum;
    for (const FloatPoint& offset : offsets) {
        sum.x += offset.x;
        sum.y += offset.y;
    }
    return sum;
}

FloatPoint ObjectPlacement::GetTopLeft(float width, float height, bool withTranslations) const {
    const FloatPoint position = withTranslations ? GetAnchoredPosition() : SumPlacementOffsets(positions);
    return GetTopLeftAt(position, width, height);
}

void ObjectPlacement::GetPositionAndTopLeft(float width, float height, FloatPoint& position,
                                            FloatPoint& topLeft) const {
    position = GetAnchoredPosition();
    topLeft = GetTopLeftAt(position, width, height);
}

FloatPoint ObjectPlacement::GetAnchoredPosition() const {
    const FloatPoint sum = SumPlacementOffsets(positions);
    const FloatPoint anchor = GetAnchorOffset();
    const FloatPoint translation = SumPlacementOffsets(translations);
    return {sum.x + anchor.x + translation.x, sum.y + anchor.y + translation.y};
}

FloatPoint ObjectPlacement::GetTopLeftAt(const FloatPoint& position, float width, float height) const {
    const FloatPoint topLeft{position.x - center.x * width, position.y - center.y * height};
    if (!integerPositions) {
        return topLeft;
    }
    return {std::floor(topLeft.x + 0.5f), std::floor(topLeft.y + 0.5f)};
}

FloatPoint ObjectPlacement::GetAnchorOffset() const {
    FloatPoint offset;
    if (anchorProvider != nullptr) {
        anchorProvider->Censor(horizontalAnchor, verticalAnchor, offset);
    }
    return offset;
}

}  // namespace kol
