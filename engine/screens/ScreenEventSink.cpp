/*
 * Forwards each screen event the relay hears to the relay's own listeners, unchanged and with the
 * firing screen first. The update and the notification are not overridden, so their empty defaults
 * stop them here. Screen lists and transition nodes pass their children's events up this way.
 */
#include "engine/screens/ScreenEventSink.h"

#include "engine/core/base/RefCounter.h"
#include "engine/screens/ScreenTransition.h"

namespace kol {

void ScreenEventRelay::OnScreenShow(Screen* screen, int parameter) {
    Fire(&ScreenEventSink::OnScreenShow, screen, parameter);
}

void ScreenEventRelay::OnScreenClose(Screen* screen) {
    Fire(&ScreenEventSink::OnScreenClose, screen);
}

void ScreenEventRelay::OnScreenShown(Screen* screen) {
    Fire(&ScreenEventSink::OnScreenShown, screen);
}

void ScreenEventRelay::OnScreenHidden(Screen* screen) {
    Fire(&ScreenEventSink::OnScreenHidden, screen);
}

void ScreenEventRelay::OnScreenActivated(Screen* screen) {
    Fire(&ScreenEventSink::OnScreenActivated, screen);
}

void ScreenEventRelay::OnScreenDeactivated(Screen* screen) {
    Fire(&ScreenEventSink::OnScreenDeactivated, screen);
}

void ScreenEventRelay::OnTransitionStarted(Screen* screen, ScreenTransition& transition) {
    // The counted reference keeps the transition alive through the whole broadcast, even when a
    // listener releases every other reference to it.
    const RefCounterPtr<ScreenTransition> held(&transition);
    Fire(&ScreenEventSink::OnTransitionStarted, screen, transition);
}

void ScreenEventRelay::OnTransitionFinished(Screen* screen, ScreenTransition& transition) {
    // The same hold as at the start, for listeners that drop the finished transition.
    const RefCounterPtr<ScreenTransition> held(&transition);
    Fire(&ScreenEventSink::OnTransitionFinished, screen, transition);
}

void ScreenEventRelay::OnScreenReplaced(Screen* screen, Screen* replacement) {
    Fire(&ScreenEventSink::OnScreenReplaced, screen, replacement);
}

}  // namespace kol
