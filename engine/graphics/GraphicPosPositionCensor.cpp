/*
 * Converts a graphic's placement into an anchor point that is added to another placement's offset.
 */
#include "engine/graphics/GraphicPosPositionCensor.h"

#include <utility>

namespace kol {

void GraphicPosPositionCensor::Censor(int horizontalAnchor, int verticalAnchor, FloatPoint& offset) const {
    // std::as_const selects the const GetPlacement overload, which returns the shared placement
    // when one is set.
    const ObjectPlacement& placement = std::as_const(*graphic_).GetPlacement();
    FloatPoint anchor = SumPlacementOffsets(placement.translations);
    if (placement.anchorProvider != nullptr) {
        // The graphic's own anchor parent adds its offset into the sum of the translations.
        placement.anchorProvider->Censor(placement.horizontalAnchor, placement.verticalAnchor, anchor);
    }
    const FloatPoint position = SumPlacementOffsets(placement.positions);
    anchor.x += position.x;
    anchor.y += position.y;
    // A rectangle of zero size makes every anchor code give the same coordinate on its axis.
    const FloatRect point{anchor.x, anchor.y, anchor.x, anchor.y};
    offset.x += GetRectEdge(point, horizontalAnchor);
    offset.y += GetRectEdge(point, verticalAnchor);
}

}  // namespace kol
