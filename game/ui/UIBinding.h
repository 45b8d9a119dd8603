#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"

namespace Ombrion {

// A target that users (a trail, a tutorial popup) point at: its place in
// window pixels, and the start and end of each use. A user keeps the token
// Attach returns and hands it to Detach when it is done.
class UIBinding : public kol::RefCounter {
public:
    virtual kol::FloatPoint GetPosition() const = 0;
    virtual int Attach() = 0;
    virtual void Detach(int token) = 0;
};

}  // namespace Ombrion
