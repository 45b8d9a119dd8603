#pragma once

#include "engine/core/base/RefCounter.h"

namespace kol::impl {

// Holds a transition node back until something happens (the popup under a
// shade opened, or closed): a node whose trigger is not released may not run.
class TransitionTrigger : public RefCounter {
public:
    virtual bool IsReleased() const = 0;
};

}  // namespace kol::impl
