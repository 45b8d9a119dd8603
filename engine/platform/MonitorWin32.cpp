/*
 * Answers each question about a monitor by asking the system again through its handle. Nothing is
 * cached, so a monitor that is gone reads as unknown, unattached or empty on the next call. The
 * device name from GetId keys the display-mode enumeration that GetCurrentMode and GetModes use.
 */
#include "engine/platform/MonitorWin32.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "host/win/Messages.h"
#include "host/win/Monitor.h"
#include "host/win/Window.h"

namespace kol::impl {

namespace {

// The smallest frame the window's client area keeps from the work area's edges.
constexpr int kMinimumSideFrame = 12;
constexpr int kMinimumTopFrame = 32;

bool IsOrderedBefore(const VideoMode& a, const VideoMode& b) {
    return std::tie(a.width, a.height, a.colorBits) < std::tie(b.width, b.height, b.colorBits);
}

}  // namespace

std::string MonitorWin32::GetId() const {
    host::win::MonitorInfo info;
    return host::win::GetMonitorInfo(handle_, info) ? info.device : std::string();
}

bool MonitorWin32::IsAttached() const {
    host::win::MonitorInfo info;
    return host::win::GetMonitorInfo(handle_, info);
}

VideoMode MonitorWin32::GetCurrentMode() const {
    host::win::DisplayMode mode;
    if (!host::win::EnumDisplaySettings(GetId(), host::win::ENUM_CURRENT_SETTINGS, mode)) {
        return VideoMode{};
    }
    return VideoMode{mode.width, mode.height, mode.bitsPerPixel};
}

// Refresh rates play no part: modes that differ only there are listed once.
std::vector<VideoMode> MonitorWin32::GetModes() const {
    const std::string device = GetId();
    std::vector<VideoMode> modes;
    host::win::DisplayMode found;
    // Enumeration counts up from index zero and stops at the first index the system has no mode
    // for.
    for (std::uint32_t index = 0; host::win::EnumDisplaySettings(device, index, found); ++index) {
        const VideoMode mode{found.width, found.height, found.bitsPerPixel};
        // Duplicates are dropped before sorting, so the first entry for each width, height and
        // colour bits is the one kept.
        if (std::find(modes.begin(), modes.end(), mode) == modes.end()) {
            modes.push_back(mode);
        }
    }
    std::stable_sort(modes.begin(), modes.end(), IsOrderedBefore);
    return modes;
}

IntRect MonitorWin32::GetMaxClientArea() const {
    host::win::MonitorInfo info;
    // An unreadable monitor leaves an empty work area, and the frame is still taken off it.
    const IntRect work = host::win::GetMonitorInfo(handle_, info) ? info.work : IntRect{};
    IntRect frame;
    host::win::AdjustWindowRect(frame, host::win::WindowStyle::Captioned);
    // The frame around an empty client rectangle gives the border widths, and each side keeps at
    // least its minimum. Example: a frame of (-8, -31, 8, 8) on a work area of (0, 0, 1920, 1040)
    // gives (12, 32, 1908, 1028).
    const int left = std::min(frame.left, -kMinimumSideFrame);
    const int top = std::min(frame.top, -kMinimumTopFrame);
    const int right = std::max(frame.right, kMinimumSideFrame);
    const int bottom = std::max(frame.bottom, kMinimumSideFrame);
    return IntRect{work.left - left, work.top - top, work.right - right, work.bottom - bottom};
}

IntRect MonitorWin32::GetMonitorRect() const {
    host::win::MonitorInfo info;
    if (!host::win::GetMonitorInfo(handle_, info)) {
        return IntRect{0, 0, 640, 480};
    }
    return info.monitor;
}

}  // namespace kol::impl
