#pragma once

#include "engine/core/base/Geometry.h"
#include "game/ui/TutorialPopup.h"

namespace Ombrion {

// A point of the board in cell units (a cell's centre is (x + 0.5, y + 0.5))
// on the screen: scaled by the cell size and moved by the field's origin and
// offset.
kol::FloatPoint CellPointOnScreen(const kol::FloatPoint& cellPoint, const kol::FloatPoint& cellSize,
                                  const kol::FloatPoint& fieldOrigin, const kol::FloatPoint& fieldOffset);

// The arrow of a tutorial popup of the given width that points at the target
// from beside it: toward the screen's centre across, so that the popup lies
// inside the screen, and from above or below as well when the target lies in
// the outer quarter of the screen's height. A target too close to both sides
// gets an arrow from straight above or below.
ArrowDirection ChooseArrowDirection(const kol::FloatPoint& target, const kol::FloatRect& screen,
                                    float popupWidth);

}  // namespace Ombrion
