#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"

namespace Ombrion {

// A place on screen that belongs to another screen or to a control, given in
// window pixels and computed anew on every request, so that it stays right
// when the window's size or a screen's world projection changes.
class PositionBinding : public kol::RefCounter {
public:
    virtual kol::FloatPoint GetPosition() const = 0;
};

}  // namespace Ombrion
