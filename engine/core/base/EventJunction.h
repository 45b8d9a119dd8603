#pragma once

#include "engine/core/base/EventJunctionEventSink.h"
#include "engine/core/base/EventSource.h"
#include "engine/core/base/FrameworkSingleton.h"

namespace kol::impl {

// The process-wide relay of the main loop's steps: the screen manager fires
// it, and whatever advances with the loop (sounds, screen animations)
// subscribes to it. Main thread only, so it has no lock.
class EventJunction : public FrameworkSingleton, public EventSourceT<EventJunctionEventSink> {
public:
    static EventJunction* GetInstance() { return GetFrameworkSingleton<EventJunction>(); }
};

}  // namespace kol::impl
