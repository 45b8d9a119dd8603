#pragma once

#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/platform/Monitor.h"
#include "engine/platform/VideoMode.h"
#include "engine/platform/Window.h"
#include "host/win/Types.h"

namespace kol {

// The engine's entry to the display: the monitors and the engine's windows.
class Desktop {
public:
    // The process-wide desktop; created on first use.
    static Desktop* GetInstance();

    // The monitor that holds the point (0, 0).
    virtual RefCounterPtr<Monitor> GetPrimaryMonitor() = 0;
    // One monitor object per display monitor, in the order the system lists them.
    virtual std::vector<RefCounterPtr<Monitor>> GetMonitors() = 0;
    // The monitor nearest to the window; the primary one for a window the
    // system does not know.
    virtual RefCounterPtr<Monitor> GetWindowMonitor(const Window& window) = 0;
    // Opens and shows a window on a monitor of this desktop (null: the primary one), for
    // the graphics that will draw into it. Throws kol::Exception for a monitor of another
    // kind and when the system refuses the window.
    virtual RefCounterPtr<Window> CreateNewWindow(
        Monitor* parentMonitor, const VideoMode& mode, bool fullScreen, bool cooperative,
        const std::string& title, host::win::WindowGraphics graphics = host::win::WindowGraphics::OpenGL) = 0;
    // Wraps a child window of a host program, which the engine then draws into and reads
    // input from. Throws kol::Exception for a window that is not a child window or is
    // subclassed already.
    virtual RefCounterPtr<Window> CreateAlienWindow(host::win::WindowHandle hostWindow) = 0;

protected:
    // The singleton that implements the interface owns its destruction.
    ~Desktop() = default;
};

// Starts the display driver the desktop runs on, on the calling thread, which then
// pumps the window messages. Throws kol::Exception when there is no display. The
// desktop needs a running driver: without one it throws instead of answering.
void StartDisplayDriver();
// Stops the driver; the desktop singleton must be gone by then.
void StopDisplayDriver();

}  // namespace kol
