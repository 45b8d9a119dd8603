#pragma once

#include "engine/graphics/Graphic.h"
#include "engine/graphics/ObjectPlacement.h"

namespace kol {

// Lets a graphic act as the anchor parent of other placements: the offset it
// adds is its anchor point (translations, its own anchor parent's offset and
// positions), taken per anchor code as the edge of a rectangle of no size.
class GraphicPosPositionCensor : public PositionCensor {
public:
    explicit GraphicPosPositionCensor(const RefCounterPtr<Graphic>& graphic) : graphic_(graphic) {}

    void Censor(int horizontalAnchor, int verticalAnchor, FloatPoint& offset) const override;

private:
    RefCounterPtr<Graphic> graphic_;
};

}  // namespace kol
