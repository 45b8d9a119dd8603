#pragma once

#include <array>
#include <cmath>

#include "engine/core/base/Geometry.h"

namespace kol {

// Anchor codes of a placement, answered by GetRectEdge.
inline constexpr int kAnchorNone = 0;
inline constexpr int kAnchorLeft = 1;
inline constexpr int kAnchorTop = 2;
inline constexpr int kAnchorRight = 3;
inline constexpr int kAnchorBottom = 4;
inline constexpr int kAnchorHorizontalMiddle = 5;
inline constexpr int kAnchorVerticalMiddle = 6;

// One coordinate of the rectangle for an anchor code; the middles are floored,
// an unknown code gives 0.
float GetRectEdge(const FloatRect& rect, int anchor);

// An anchor parent: adds its offset for the two anchor codes to the vector.
class PositionCensor {
public:
    virtual ~PositionCensor() = default;
    virtual void Censor(int horizontalAnchor, int verticalAnchor, FloatPoint& offset) const = 0;
};

inline constexpr int kPlacementOffsetCount = 5;
using PlacementOffsets = std::array<FloatPoint, kPlacementOffsetCount>;

inline FloatPoint SumPlacementOffsets(const PlacementOffsets& offsets) {
    FloatPoint sum;
    for (const FloatPoint& offset : offsets) {
        sum.x += offset.x;
        sum.y += offset.y;
    }
    return sum;
}

// Where a graphic, T-object or screen is. Different users own different
// position and translation offsets; the object's place is their sum, moved by
// the anchor parent when there is one.
struct ObjectPlacement {
    bool integerPositions = true;  // positions are rounded to whole pixels
    FloatPoint center;             // fractions of the object's size
    int horizontalAnchor = kAnchorNone;
    int verticalAnchor = kAnchorNone;
    PlacementOffsets positions{};
    PlacementOffsets translations{};
    const PositionCensor* anchorProvider = nullptr;  // not owned

    // The top-left corner of an object of the size: the summed positions,
    // with the anchor parent's offset and the summed translations only when
    // withTranslations is set, minus centre times size.
    FloatPoint GetTopLeft(float width, float height, bool withTranslations) const;
    // The anchored position (positions, anchor parent, translations) and the
    // top-left corner of an object of the size there.
    void GetPositionAndTopLeft(float width, float height, FloatPoint& position, FloatPoint& topLeft) const;
    // The summed positions, the anchor parent's offset and the summed translations.
    // Inline, like GetTopLeftAt: every sprite asks for both when it draws.
    FloatPoint GetAnchoredPosition() const {
        return GetPositionWithAnchorOffset(anchorProvider != nullptr ? GetAnchorOffset() : FloatPoint{});
    }
    // GetAnchoredPosition for an owner that already holds the rectangle its
    // anchor parent answers with: the same sums, without asking the parent again.
    FloatPoint GetPositionAnchoredTo(const FloatRect& anchorRect) const {
        FloatPoint offset;
        if (horizontalAnchor != kAnchorNone || verticalAnchor != kAnchorNone) {
            offset = {GetRectEdge(anchorRect, horizontalAnchor), GetRectEdge(anchorRect, verticalAnchor)};
        }
        return GetPositionWithAnchorOffset(offset);
    }
    // The top-left corner of an object of the size whose centre point lies at the position.
    FloatPoint GetTopLeftAt(const FloatPoint& position, float width, float height) const {
        const FloatPoint topLeft{position.x - center.x * width, position.y - center.y * height};
        if (!integerPositions) {
            return topLeft;
        }
        return {std::floor(topLeft.x + 0.5f), std::floor(topLeft.y + 0.5f)};
    }

private:
    // The anchor parent's offset; only asked when there is one.
    FloatPoint GetAnchorOffset() const;
    FloatPoint GetPositionWithAnchorOffset(const FloatPoint& anchor) const {
        const FloatPoint sum = SumPlacementOffsets(positions);
        const FloatPoint translation = SumPlacementOffsets(translations);
        return {sum.x + anchor.x + translation.x, sum.y + anchor.y + translation.y};
    }
};

}  // namespace kol
