#pragma once

#include "engine/core/base/RefCounter.h"

namespace Ombrion {

// A piece of the match screen's behaviour that runs beside its drawers: the
// screen creates its controllers, updates them every frame after the field
// drawer and drops one whose Update answers false.
class MatchScreenController : public kol::RefCounter {
public:
    // Advances by dt seconds; false when the controller is done.
    virtual bool Update(float dt) = 0;
};

}  // namespace Ombrion
