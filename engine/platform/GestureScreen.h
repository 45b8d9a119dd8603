#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/platform/MouseInputEventSource.h"
#include "engine/platform/TouchInputEventSource.h"

namespace kol {

// A screen of a higher layer; it fires the activation events.
class Screen;

// The activation pair of a screen's events. A screen's full event interface
// derives from it, so that one source of the screen carries these two events
// together with its others.
class ScreenActivationEventSink {
public:
    virtual ~ScreenActivationEventSink() = default;

    virtual void OnScreenActivated(Screen* /*screen*/) {}
    virtual void OnScreenDeactivated(Screen* /*screen*/) {}
};

// Passes on the activation events of a screen's full event interface
// ScreenSink, and no other event, to a listener of the pair alone.
template <typename ScreenSink>
class ScreenActivationForwarder final : public ScreenSink {
public:
    explicit ScreenActivationForwarder(ScreenActivationEventSink& target) : target_(target) {}

    void OnScreenActivated(Screen* screen) override { target_.OnScreenActivated(screen); }
    void OnScreenDeactivated(Screen* screen) override { target_.OnScreenDeactivated(screen); }

private:
    ScreenActivationEventSink& target_;
};

// What a gesture watches of a screen: its mouse and touch relays and its activation
// events. The screens implement it.
class GestureScreen {
public:
    virtual ~GestureScreen() = default;

    virtual MouseInputEventRelay& GetMouseRelay() = 0;
    virtual TouchInputEventRelay& GetTouchRelay() = 0;
    // The sink hears the screen's activation events while the subscription
    // lasts. A screen serves it from its one event source with a forwarder:
    //
    //   return EventSubscription(GetEventSource(),
    //                            std::make_unique<ScreenActivationForwarder<ScreenEventSink>>(sink));
    [[nodiscard]] virtual EventSubscription SubscribeToActivation(ScreenActivationEventSink& sink) = 0;
};

}  // namespace kol
