#pragma once

#include "engine/core/base/EventSource.h"
#include "engine/platform/MouseInputEventSource.h"
#include "engine/platform/TouchInputEventSource.h"

namespace kol {

class GestureScreen;

// The activation events of a screen that a gesture listens to.
class ScreenActivationEventSink {
public:
    virtual ~ScreenActivationEventSink() = default;

    virtual void OnScreenActivated(GestureScreen* /*screen*/) {}
    virtual void OnScreenDeactivated(GestureScreen* /*screen*/) {}
};

// What a gesture watches of a screen: its mouse and touch relays and its activation
// events. The screens implement it.
class GestureScreen {
public:
    virtual ~GestureScreen() = default;

    virtual MouseInputEventRelay& GetMouseRelay() = 0;
    virtual TouchInputEventRelay& GetTouchRelay() = 0;
    virtual EventSourceT<ScreenActivationEventSink>& GetActivationEvents() = 0;
};

}  // namespace kol
