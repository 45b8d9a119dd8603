#pragma once

#include "engine/core/base/Geometry.h"

namespace kol {

// What a T-object asks of the container that placed it (a panel, a sprite
// T-object): whether it is enabled and takes input, and the rectangle its
// anchors resolve against. The container outlives the objects it places.
class TParentObjectLink {
public:
    virtual bool IsEnabled() const = 0;
    virtual bool IsInputEnabled() const = 0;
    // Left, top, right, bottom in world units.
    virtual FloatRect GetBounds() const = 0;

protected:
    ~TParentObjectLink() = default;
};

}  // namespace kol
