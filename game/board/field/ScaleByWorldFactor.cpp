/*
 * Converts a board offset written for a graphics set of scale 1 to the loaded set, one axis at a
 * time.
 */
#include "game/board/field/ScaleByWorldFactor.h"

#include "engine/core/resources/GraphicsSetScale.h"

namespace Ombrion {

kol::FloatPoint ScaleByWorldFactor(const kol::FloatPoint& point) {
    return {kol::ScaleByGraphicsSet(point.x), kol::ScaleByGraphicsSet(point.y)};
}

}  // namespace Ombrion
