#pragma once

#include "engine/platform/Monitor.h"

namespace kol::impl {

// A monitor of the desktop, known by its handle.
class MonitorWin32 : public Monitor {
public:
    explicit MonitorWin32(host::win::MonitorHandle handle) : handle_(handle) {}

    host::win::MonitorHandle GetHandle() const override { return handle_; }
    std::string GetId() const override;
    bool IsAttached() const override;
    VideoMode GetCurrentMode() const override;
    std::vector<VideoMode> GetModes() const override;
    IntRect GetMaxClientArea() const override;

    // The monitor's rectangle on the virtual screen; (0, 0, 640, 480) once the monitor is gone.
    IntRect GetMonitorRect() const;

private:
    host::win::MonitorHandle handle_;
};

}  // namespace kol::impl
