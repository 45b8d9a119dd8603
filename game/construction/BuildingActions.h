#pragma once

#include <cstdint>

namespace Ombrion {

// The actions behind the side panel's "Build" and "Upgrade" buttons, which
// the construction screen carries out (the map, the chooser, the trails, the
// save). The side panel asks for one only when the stones cover its cost.
class BuildingActions {
public:
    virtual ~BuildingActions() = default;

    virtual void Build(int32_t building) = 0;
    virtual void Upgrade(int32_t building) = 0;
};

}  // namespace Ombrion
