#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/VideoMode.h"

namespace kol {

class Window;

// The mode a window is about to take or has taken again.
struct WindowModeRecord {
    VideoMode videoMode;
    bool fullScreen = false;
    bool cooperative = false;

    friend bool operator==(const WindowModeRecord&, const WindowModeRecord&) = default;
};

// Flags of WindowEventSink::OnWindowResized.
inline constexpr uint8_t kWindowSizeChanged = 1;
inline constexpr uint8_t kWindowFullScreenChanged = 2;

// A listener of a window. Every event has an empty default.
class WindowEventSink {
public:
    virtual ~WindowEventSink() = default;

    // Fired before the window changes to the mode.
    virtual void OnWindowModeChanged(Window* /*sender*/, const WindowModeRecord& /*mode*/) {}
    // kWindowSizeChanged, with kWindowFullScreenChanged when the window entered or left full screen.
    virtual void OnWindowResized(Window* /*sender*/, uint8_t /*changes*/) {}
    virtual void OnWindowTitleChanged(Window* /*sender*/) {}
    virtual void OnDisplayChanged(Window* /*sender*/) {}
    // The user asked to close the window; the window stays until its owner lets it go.
    virtual void OnCloseRequest(Window* /*sender*/, bool /*close*/) {}
    virtual void OnMaximizeRequest(Window* /*sender*/) {}
    virtual void OnActivityChanged(Window* /*sender*/) {}
    virtual void OnMinimizeChanged(Window* /*sender*/) {}
    virtual void OnPaint(Window* /*sender*/) {}
    virtual void OnAboutRequested(Window* /*sender*/) {}
    virtual void OnDisplayModeConfirmRequest(Window* /*sender*/) {}
    virtual void OnHostNotification(Window* /*sender*/, const std::string& /*notification*/) {}
    // The host asks to free what can be made again; the desktop window never sends it.
    virtual void OnReleaseResources(Window* /*sender*/) {}
};

}  // namespace kol
