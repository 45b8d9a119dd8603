/*
 * Works out where a placed object lands. It gives rectangle edges for anchor codes and top-left
 * corners from summed offsets, and it asks the anchor parent for its offset.
 */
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
            // For example, left 3 and right 8 give 5.5, which is floored to 5.
            return std::floor((rect.left + rect.right) / 2.0f);
        case kAnchorVerticalMiddle:
            return std::floor((rect.top + rect.bottom) / 2.0f);
        default:
            return 0.0f;
    }
}

FloatPoint ObjectPlacement::GetTopLeft(float width, float height, bool withTranslations) const {
    // Without translations the anchor parent is not asked either, so only the raw positions are
    // summed.
    const FloatPoint position = withTranslations ? GetAnchoredPosition() : SumPlacementOffsets(positions);
    return GetTopLeftAt(position, width, height);
}

void ObjectPlacement::GetPositionAndTopLeft(float width, float height, FloatPoint& position,
                                            FloatPoint& topLeft) const {
    position = GetAnchoredPosition();
    topLeft = GetTopLeftAt(position, width, height);
}

FloatPoint ObjectPlacement::GetAnchorOffset() const {
    FloatPoint offset;
    // Censor adds to a zeroed vector, so the result is the parent's offset alone. anchorProvider
    // must be non-null, which GetAnchoredPosition checks before calling this.
    anchorProvider->Censor(horizontalAnchor, verticalAnchor, offset);
    return offset;
}

}  // namespace kol
