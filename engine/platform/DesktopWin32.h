#pragma once

#include "engine/core/base/FrameworkSingleton.h"
#include "engine/platform/Desktop.h"
#include "engine/platform/MonitorWin32.h"

namespace kol::impl {

// The desktop over the system's windows and monitors, a framework singleton.
// While it lives, it answers the primary monitor's mode to the platform
// singleton (PrimaryMonitorInfo).
class DesktopWin32 : public FrameworkSingleton, public Desktop {
public:
    static DesktopWin32* GetInstance() { return GetFrameworkSingleton<DesktopWin32>(); }

    DesktopWin32();
    ~DesktopWin32() override;

    RefCounterPtr<Monitor> GetPrimaryMonitor() override;
    std::vector<RefCounterPtr<Monitor>> GetMonitors() override;
    RefCounterPtr<Monitor> GetWindowMonitor(const Window& window) override;
    RefCounterPtr<Window> CreateNewWindow(Monitor* parentMonitor, const VideoMode& mode, bool fullScreen,
                                          bool cooperative, const std::string& title,
                                          host::win::WindowGraphics graphics) override;
    RefCounterPtr<Window> CreateAlienWindow(host::win::WindowHandle hostWindow) override;

    // The monitor nearest to a system window.
    RefCounterPtr<MonitorWin32> FindWindowMonitor(host::win::WindowHandle window) const;
};

}  // namespace kol::impl
