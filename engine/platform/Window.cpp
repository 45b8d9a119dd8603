/*
 * Tells listeners of an activity change only when IsActive answers differently after the engine's
 * switch is set.
 */
#include "engine/platform/Window.h"

namespace kol {

void Window::SetActive(bool active) {
    const bool wasActive = IsActive();
    engineActive_ = active;
    if (IsActive() != wasActive) {
        Fire(&WindowEventSink::OnActivityChanged, this);
    }
}

}  // namespace kol
