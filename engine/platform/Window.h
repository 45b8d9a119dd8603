#pragma once

#include <string>

#include "engine/core/base/EventSource.h"
#include "engine/core/base/RefCounter.h"
#include "engine/platform/AccelerometerInput.h"
#include "engine/platform/VideoMode.h"
#include "engine/platform/WindowEventSink.h"
#include "engine/platform/WindowInputDevices.h"
#include "engine/platform/WindowInputHandler.h"
#include "host/win/Types.h"

namespace kol {

// The engine's view of the window the game draws into. Everything that happens to it
// is reported to its WindowEventSink listeners.
class Window : public RefCounter, public EventSourceT<WindowEventSink> {
public:
    virtual AccelerometerInput& GetAccelerometerInput() = 0;
    virtual host::win::WindowHandle GetHandle() const = 0;

    virtual void SetVideoMode(const VideoMode& mode, bool fullScreen) = 0;
    virtual VideoMode GetVideoMode() const = 0;
    virtual bool IsFullScreen() const = 0;
    virtual void SetCooperativeMode(bool /*cooperative*/) {}
    virtual bool IsCooperativeMode() const { return false; }

    virtual void SetTitle(const std::string& title) = 0;
    virtual std::string GetTitle() const = 0;

    // The engine's own switch, true at creation, lets the engine pause a window.
    virtual bool IsActive() const { return engineActive_; }
    // Sets the engine's switch; fires OnActivityChanged when IsActive answers differently.
    void SetActive(bool active);
    virtual bool IsRenderingSuspended() const { return false; }

    virtual void ShowSystemCursor(bool show) = 0;
    virtual bool IsSystemCursorShown() const = 0;
    // Puts the pointer at a point in video-mode pixels.
    virtual void SetCursorPosition(int x, int y) = 0;
    // Selects a cursor by name (empty: the default cursor); true when the selected cursor
    // is not the default one.
    virtual bool SetCursor(const std::string& name) = 0;
    virtual void Hide() = 0;

    // An edit field took or lost the keyboard focus; desktops have no on-screen keyboard.
    virtual void SetTextInputActive(bool /*active*/) {}
    virtual bool GetPlatformFlag() const { return false; }
    // A wait indicator starts or ends; desktops show none.
    virtual void SetWaitIndicator(bool /*waiting*/) {}

    // The window's keyboard, mouse and touch input; listeners subscribe to the relays.
    WindowInputDevices& GetInput() { return input_; }
    KeyboardInputEventRelay& GetKeyboardRelay() { return input_.GetKeyboardRelay(); }
    MouseInputEventRelay& GetMouseRelay() { return input_.GetMouseRelay(); }
    TouchInputEventRelay& GetTouchRelay() { return input_.GetTouchRelay(); }

    // Another handler takes the window's input messages in place of its own input
    // devices (tests look at the messages this way); null gives them back.
    void SetInputHandler(impl::WindowInputHandler* handler) { inputHandler_ = handler; }

protected:
    impl::WindowInputHandler& GetInputHandler() {
        return inputHandler_ != nullptr ? *inputHandler_ : static_cast<impl::WindowInputHandler&>(input_);
    }

private:
    bool engineActive_ = true;
    WindowInputDevices input_;
    impl::WindowInputHandler* inputHandler_ = nullptr;
};

}  // namespace kol
