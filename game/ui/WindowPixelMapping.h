#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/platform/WorldProjection.h"

namespace kol {
class Screen;
}

namespace Ombrion {

// Points in window pixels kept as floats, so that a target a screen points at
// does not move by the truncation of kol::MapWorldToWindow.

// The screen's world projection for the window of its game context, as it is
// now (the window's size is read on every call).
kol::WorldMapping GetWindowMapping(const kol::Screen& screen);

// A world point of the mapping in window pixels and back; x and y map
// linearly and independently. A side of zero length maps onto the start of
// the other side.
kol::FloatPoint MapWorldToWindowPixels(const kol::FloatPoint& point, const kol::WorldMapping& mapping);
kol::FloatPoint MapWindowPixelsToWorld(const kol::FloatPoint& point, const kol::WorldMapping& mapping);

// The same through the screen's current mapping.
kol::FloatPoint MapScreenPointToWindow(const kol::Screen& screen, const kol::FloatPoint& world);
kol::FloatPoint MapWindowPointToScreen(const kol::Screen& screen, const kol::FloatPoint& window);

}  // namespace Ombrion
