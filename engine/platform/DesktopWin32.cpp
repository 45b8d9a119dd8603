/*
 * Implements the Desktop interface over the host window layer, and starts and stops the SDL-based
 * display driver it relies on. Every DesktopWin32 entry point except FindWindowMonitor first
 * checks that the driver runs and throws if not; GetWindowMonitor makes the check only for a
 * window without a handle. While the singleton lives, it installs a primary-monitor-info object
 * into the hook, and that object reads the primary monitor's current mode on each call.
 */
#include "engine/platform/DesktopWin32.h"

#include "engine/core/base/Exception.h"
#include "engine/core/resources/PrimaryMonitorInfo.h"
#include "engine/platform/AlienWindowWin32.h"
#include "engine/platform/WindowWin32.h"
#include "host/win/Desktop.h"
#include "host/win/Messages.h"
#include "host/win/Monitor.h"

namespace kol {

Desktop* Desktop::GetInstance() {
    return impl::DesktopWin32::GetInstance();
}

void StartDisplayDriver() {
    host::win::StartDriver(host::win::MakeSdlDriver());
}

void StopDisplayDriver() {
    host::win::StopDriver();
}

namespace impl {

namespace {

// Each call builds a new monitor object for whatever monitor holds the point (0, 0) at that
// moment.
RefCounterPtr<MonitorWin32> FindPrimaryMonitor() {
    return MakeRef<MonitorWin32>(
        host::win::MonitorFromPoint(host::win::Point{0, 0}, host::win::MONITOR_DEFAULTTOPRIMARY));
}

class DesktopPrimaryMonitor : public PrimaryMonitorInfo {
public:
    IntSize GetCurrentModeSize() const override {
        const VideoMode mode = FindPrimaryMonitor()->GetCurrentMode();
        return {mode.width, mode.height};
    }
};

// This single static object is what the constructor installs and the destructor removes.
const DesktopPrimaryMonitor desktopPrimaryMonitor;

// Without a running driver the platform answers no monitors and no modes, which
// would look like an empty desktop; that is a start-up fault, said clearly.
void RequireRunningDriver() {
    if (!host::win::IsDriverStarted()) {
        ThrowException("The desktop has no running display driver.");
    }
}

}  // namespace

DesktopWin32::DesktopWin32() {
    RequireRunningDriver();
    // The hook is installed only after the driver check has passed, so a desktop that failed to
    // start never answers the mode.
    GetPrimaryMonitorInfoHook().Install(desktopPrimaryMonitor);
}

DesktopWin32::~DesktopWin32() {
    // The object is removed only if it is still the installed one, so another object installed
    // later is left in place.
    GetPrimaryMonitorInfoHook().UninstallIfCurrent(desktopPrimaryMonitor);
}

RefCounterPtr<Monitor> DesktopWin32::GetPrimaryMonitor() {
    RequireRunningDriver();
    return FindPrimaryMonitor();
}

std::vector<RefCounterPtr<Monitor>> DesktopWin32::GetMonitors() {
    RequireRunningDriver();
    std::vector<RefCounterPtr<Monitor>> monitors;
    for (const host::win::MonitorHandle handle : host::win::EnumDisplayMonitors()) {
        monitors.emplace_back(new MonitorWin32(handle));
    }
    return monitors;
}

RefCounterPtr<Monitor> DesktopWin32::GetWindowMonitor(const Window& window) {
    // A window the system does not know, such as a test's window without a
    // display, counts as shown on the primary monitor.
    if (window.GetHandle() == host::win::kNoWindow) {
        return GetPrimaryMonitor();
    }
    // MONITOR_DEFAULTTONEAREST gives a monitor even for a window that lies on none.
    return FindWindowMonitor(window.GetHandle());
}

RefCounterPtr<MonitorWin32> DesktopWin32::FindWindowMonitor(host::win::WindowHandle window) const {
    return MakeRef<MonitorWin32>(host::win::MonitorFromWindow(window, host::win::MONITOR_DEFAULTTONEAREST));
}

RefCounterPtr<Window> DesktopWin32::CreateNewWindow(Monitor* parentMonitor, const VideoMode& mode,
                                                    bool fullScreen, bool cooperative,
                                                    const std::string& title,
                                                    host::win::WindowGraphics graphics) {
    RequireRunningDriver();
    if (parentMonitor == nullptr) {
        return MakeRef<WindowWin32>(title, mode, *FindPrimaryMonitor(), fullScreen, cooperative, graphics);
    }
    // Only a MonitorWin32 can place the window; a monitor of any other kind is refused.
    const auto* monitor = dynamic_cast<const MonitorWin32*>(parentMonitor);
    if (monitor == nullptr) {
        ThrowInvalidArgument("DesktopWin32::CreateNewWindow(pParentMonitor)");
    }
    return MakeRef<WindowWin32>(title, mode, *monitor, fullScreen, cooperative, graphics);
}

RefCounterPtr<Window> DesktopWin32::CreateAlienWindow(host::win::WindowHandle hostWindow) {
    RequireRunningDriver();
    // A throw from the AlienWindowWin32 constructor propagates before any window is returned.
    return MakeRef<AlienWindowWin32>(hostWindow);
}

}  // namespace impl

}  // namespace kol
