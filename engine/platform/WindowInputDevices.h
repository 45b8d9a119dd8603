/*
 * Bundles a window's keyboard, mouse and touch sources, each tied to its own relay by an
 * EventSubscription made at construction, so listeners of a relay get that source's events. It is
 * the input handler that Window falls back to when none is set. Copying is deleted because the
 * subscriptions and the tracker link hold addresses of sibling members.
 */
#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/platform/KeyboardInputEventSource.h"
#include "engine/platform/MouseInputEventSource.h"
#include "engine/platform/TouchInputEventSource.h"
#include "engine/platform/WindowInputHandler.h"

namespace kol {

// A window's keyboard, mouse and touch input, each a source with a relay that listeners
// subscribe to.
class WindowInputDevices : public impl::WindowInputHandler {
public:
    WindowInputDevices() = default;
    WindowInputDevices(const WindowInputDevices&) = delete;
    WindowInputDevices& operator=(const WindowInputDevices&) = delete;

    KeyboardInputEventSource& GetKeyboard() { return keyboard_; }
    MouseInputEventSource& GetMouse() { return mouse_; }
    TouchInputEventSource& GetTouch() { return touch_; }
    KeyboardInputEventRelay& GetKeyboardRelay() { return keyboardRelay_; }
    MouseInputEventRelay& GetMouseRelay() { return mouseRelay_; }
    TouchInputEventRelay& GetTouchRelay() { return touchRelay_; }

    // The keyboard translation first, then the mouse translation.
    void TranslateMessage(const impl::WindowMessage& message, bool windowActive) override;
    void SetMousePosition(int x, int y) override;

private:
    KeyboardInputEventSource keyboard_;
    KeyboardInputEventRelay keyboardRelay_;
    MouseInputEventSource mouse_;
    MouseInputEventRelay mouseRelay_;
    // Declared after mouse_ because it takes mouse_'s address while being constructed.
    impl::MouseTrackerLink mouseLink_{&mouse_, false};
    TouchInputEventSource touch_;
    TouchInputEventRelay touchRelay_;
    // Declared after the sources and relays they join, so both exist when the subscriptions are
    // made; members are destroyed in reverse order, so these go first.
    EventSubscription keyboardSubscription_{keyboard_, &keyboardRelay_};
    EventSubscription mouseSubscription_{mouse_, &mouseRelay_};
    EventSubscription touchSubscription_{touch_, &touchRelay_};
};

}  // namespace kol
