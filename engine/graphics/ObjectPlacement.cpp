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
    FloatPoint position = SumPlacementOffsets(positions);
    if (withTranslations) {
        const FloatPoint anchor = GetAnchorOffset();
        const FloatPoint translation = SumPlacementOffsets(translations);
        position.x += anchor.x + translation.x;
        position.y += anchor.y + translation.y;
    }
    return Round({position.x - center.x * width, position.y - center.y * height});
}

void ObjectPlacement::GetPositionAndTopLeft(float width, float height, FloatPoint& position,
                                            FloatPoint& topLeft) const {
    const FloatPoint sum = SumPlacementOffsets(positions);
    const FloatPoint anchor = GetAnchorOffset();
    const FloatPoint translation = SumPlacementOffsets(translations);
    position = {sum.x + anchor.x + translation.x, sum.y + anchor.y + translation.y};
    topLeft = Round({position.x - center.x * width, position.y - center.y * height});
}

FloatPoint ObjectPlacement::GetAnchorOffset() const {
    FloatPoint offset;
    if (anchorProvider != nullptr) {
        anchorProvider->Censor(horizontalAnchor, verticalAnchor, offset);
    }
    return offset;
}

FloatPoint ObjectPlacement::Round(const FloatPoint& point) const {
    if (!integerPositions) {
        return point;
    }
    return {std::floor(point.x + 0.5f), std::floor(point.y + 0.5f)};
}

}  // namespace kol
