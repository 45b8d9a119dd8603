/*
 * Converts points between a screen's world coordinates and window pixels, kept as floats, by
 * mapping each axis linearly from one rectangle of a world mapping onto the other. The screen
 * variants fetch the mapping again on every call. A caller that maps many points can fetch the
 * mapping once with GetWindowMapping and pass it to the two mapping functions.
 */
#include "game/ui/WindowPixelMapping.h"

#include "engine/screens/Screen.h"

namespace Ombrion {

namespace {

float MapSpan(float value, float fromStart, float fromEnd, float toStart, float toEnd) {
    const float fromSize = fromEnd - fromStart;
    if (fromSize == 0) {
        return toStart;
    }
    // For example, 300 in 0..800 mapped onto 100..500 gives 100 + 300 / 800 × 400 = 250.
    return toStart + (value - fromStart) / fromSize * (toEnd - toStart);
}

kol::FloatPoint MapPoint(const kol::FloatPoint& point, const kol::FloatRect& from, const kol::FloatRect& to) {
    return {MapSpan(point.x, from.left, from.right, to.left, to.right),
            MapSpan(point.y, from.top, from.bottom, to.top, to.bottom)};
}

}  // namespace

kol::WorldMapping GetWindowMapping(const kol::Screen& screen) {
    return screen.GetWorldProjection()->GetMapping(*screen.GetContext().GetWindow());
}

kol::FloatPoint MapWorldToWindowPixels(const kol::FloatPoint& point, const kol::WorldMapping& mapping) {
    return MapPoint(point, mapping.world, mapping.window);
}

kol::FloatPoint MapWindowPixelsToWorld(const kol::FloatPoint& point, const kol::WorldMapping& mapping) {
    return MapPoint(point, mapping.window, mapping.world);
}

kol::FloatPoint MapScreenPointToWindow(const kol::Screen& screen, const kol::FloatPoint& world) {
    return MapWorldToWindowPixels(world, GetWindowMapping(screen));
}

kol::FloatPoint MapWindowPointToScreen(const kol::Screen& screen, const kol::FloatPoint& window) {
    return MapWindowPixelsToWorld(window, GetWindowMapping(screen));
}

}  // namespace Ombrion
