/*
 * Keeps a world point of a screen and maps it to window pixels anew on every request.
 */
#include "game/ui/PositionBindingFixed.h"

#include "game/ui/WindowPixelMapping.h"

namespace Ombrion {

PositionBindingFixed::PositionBindingFixed(const kol::FloatPoint& point, const kol::Screen& screen)
    : screen_(&screen), point_(point) {}

kol::FloatPoint PositionBindingFixed::GetPosition() const {
    return MapScreenPointToWindow(*screen_, point_);
}

}  // namespace Ombrion
