#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/graphics/ObjectPlacement.h"

namespace Ombrion {

// Puts a copied template at a point of the screen: its anchors, anchor parent
// and translations from the screen description no longer apply.
inline void PlaceOnBoard(kol::ObjectPlacement& placement, const kol::FloatPoint& point) {
    placement.horizontalAnchor = kol::kAnchorNone;
    placement.verticalAnchor = kol::kAnchorNone;
    placement.anchorProvider = nullptr;
    placement.positions = {};
    placement.translations = {};
    placement.positions[0] = point;
}

}  // namespace Ombrion
