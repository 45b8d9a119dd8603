#pragma once

#include "engine/core/base/Geometry.h"

namespace Ombrion {

// The point multiplied, component by component, by the scale of the current
// graphics set: offsets in the data and the code are given for a set of scale 1.
kol::FloatPoint ScaleByWorldFactor(const kol::FloatPoint& point);

}  // namespace Ombrion
