#pragma once

#include <cstdint>

#include "engine/core/base/Geometry.h"

namespace Ombrion {

// What the construction actions change on the building map: the building's
// view, the buildings whose animations are awaited, and where a building
// stands on the window.
class BuildingMap {
public:
    // Shows the building in the state; with animate, as just built or upgraded.
    virtual void SetBuildingState(int32_t state, int32_t index, bool animate) = 0;
    // The map reports when the building's animations have ended.
    virtual void AddPending(int32_t index) = 0;
    // The building's map position in window coordinates.
    virtual kol::FloatPoint GetBuildingWindowPosition(int32_t index) const = 0;

protected:
    ~BuildingMap() = default;
};

}  // namespace Ombrion
