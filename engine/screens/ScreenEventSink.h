#pragma once

#include "engine/core/base/EventSource.h"
#include "engine/platform/GestureScreen.h"

namespace kol {

class Screen;
class ScreenTransition;

// A listener of a screen's events; every event carries the screen that fired
// it first, and has an empty default. The activation pair comes from the
// platform's narrower interface, so that one source carries every event.
class ScreenEventSink : public ScreenActivationEventSink {
public:
    // Show changed the shown flag to true.
    virtual void OnScreenShow(Screen* /*screen*/, int /*parameter*/) {}
    // Close was called, also on a closed screen.
    virtual void OnScreenClose(Screen* /*screen*/) {}
    // An open transition of the screen finished.
    virtual void OnScreenShown(Screen* /*screen*/) {}
    // A close transition of the screen started.
    virtual void OnScreenHidden(Screen* /*screen*/) {}
    virtual void OnTransitionStarted(Screen* /*screen*/, ScreenTransition& /*transition*/) {}
    virtual void OnTransitionFinished(Screen* /*screen*/, ScreenTransition& /*transition*/) {}
    // Every update, with the seconds the screen's clock advanced.
    virtual void OnScreenUpdate(Screen* /*screen*/, float /*seconds*/) {}
    virtual void OnScreenReplaced(Screen* /*screen*/, Screen* /*replacement*/) {}
    // A screen list passed a notification to the child.
    virtual void OnScreenNotified(Screen* /*child*/, int /*value*/) {}
};

// Passes the screen events it hears on to its own listeners, except the
// update and the notification, which stay with the screen's direct
// listeners. Screen lists and transition nodes are relays.
class ScreenEventRelay : public ScreenEventSink, public EventSourceT<ScreenEventSink> {
public:
    void OnScreenShow(Screen* screen, int parameter) override;
    void OnScreenClose(Screen* screen) override;
    void OnScreenShown(Screen* screen) override;
    void OnScreenHidden(Screen* screen) override;
    void OnScreenActivated(Screen* screen) override;
    void OnScreenDeactivated(Screen* screen) override;
    // The transition is held while the listeners hear of it.
    void OnTransitionStarted(Screen* screen, ScreenTransition& transition) override;
    void OnTransitionFinished(Screen* screen, ScreenTransition& transition) override;
    void OnScreenReplaced(Screen* screen, Screen* replacement) override;
};

}  // namespace kol
