#pragma once

#include "engine/core/base/EventSource.h"
#include "engine/core/base/RefCounter.h"

namespace kol {

class RendererClock;

class RendererClockEventSink {
public:
    virtual ~RendererClockEventSink() = default;
    // Fired after every advance.
    virtual void OnClockTick(RendererClock* /*clock*/) {}
};

// Time that advances by the smoothed frame time at every presented frame.
// Owners change the pause count and the skip flag directly: a paused clock
// stands still, and the skip flag makes the next present not advance it, so the
// frame after a pause does not count the paused time.
class RendererClock : public RefCounter, public EventSourceT<RendererClockEventSink> {
public:
    float time = 0.0f;   // seconds
    float delta = 0.0f;  // seconds of the last advance
    int pauseCount = 0;
    bool skip = true;  // a new clock does not advance at its first present

    // One present: stands still while paused; clears the skip flag instead of
    // advancing; else advances by dt and fires OnClockTick.
    void Advance(float dt);
};

}  // namespace kol
