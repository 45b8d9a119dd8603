#pragma once

#include <cstdint>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/RefCounter.h"

namespace kol {

class Gesture;

// A recognised swipe. Positions are in window pixels as the input events carry them.
struct SwipeInfo {
    // The sign of start minus end along the axis the movement mainly follows, else 0:
    // on a y-down screen a rightward swipe has x direction -1, an upward one y direction 1.
    std::int32_t xDirection = 0;
    std::int32_t yDirection = 0;
    std::int32_t startX = 0;
    std::int32_t startY = 0;
    std::int32_t endX = 0;
    std::int32_t endY = 0;
    // 0 for a straight swipe; -1 or 1 (the sense of turning) for one that turned by at
    // least half a circle.
    std::int32_t rotationDirection = 0;
    std::int32_t pointerCount = 0;

    friend bool operator==(const SwipeInfo&, const SwipeInfo&) = default;
};

class GestureEventSink {
public:
    virtual ~GestureEventSink() = default;

    virtual void OnGestureRecognized(Gesture* /*gesture*/, const SwipeInfo& /*swipe*/) {}
};

// A recogniser of pointer movements.
class Gesture : public RefCounter, public EventSourceT<GestureEventSink> {
public:
    // Whether the movement from the start of the running gesture to the point is a swipe
    // now; fills the record. Without a running gesture the record's pointer count is 0.
    virtual bool TestSwipe(std::int32_t x, std::int32_t y, SwipeInfo& swipe) = 0;
};

}  // namespace kol
