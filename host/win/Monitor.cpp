/*
 * Answers monitor and display-mode queries from the driver's monitor list, which it asks the
 * driver for on each call. FindMonitorForRect is the shared lookup. The point and window queries
 * turn their input into a rectangle and take the monitor with the largest overlap, falling back to
 * the primary or the nearest monitor as the flag asks. The display-mode calls find the monitor by
 * device name, and ChangeDisplaySettings only compares the request with the current mode.
 */
#include "host/win/Monitor.h"

#include <algorithm>
#include <limits>

#include "host/win/Messages.h"
#include "host/win/MonitorLookup.h"
#include "host/win/Session.h"
#include "host/win/Window.h"

namespace host::win {

namespace {

using impl::Session;

long long SharedArea(const kol::IntRect& a, const kol::IntRect& b) {
    const long long width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Touching or disjoint rectangles give 0; e.g. {0,0,10,10} and {5,5,20,20} overlap 5 by 5,
    // giving 25.
    return width > 0 && height > 0 ? width * height : 0;
}

long long SquaredGap(const kol::IntRect& a, const kol::IntRect& b) {
    // Per axis the gap is how far apart the rectangles lie, 0 where they overlap; e.g. {0,0,10,10}
    // and {13,14,20,20} give x=3, y=4, hence 25. Squares compare the same as distances without a
    // root.
    const long long x = std::max({0, a.left - b.right, b.left - a.right});
    const long long y = std::max({0, a.top - b.bottom, b.top - a.bottom});
    return x * x + y * y;
}

std::optional<MonitorRecord> FindMonitorOfDevice(Driver& driver, const std::string& device) {
    for (const MonitorRecord& record : driver.ListMonitors()) {
        if (record.info.device == device) {
            return record;
        }
    }
    return std::nullopt;
}

}  // namespace

namespace impl {

std::optional<MonitorRecord> FindMonitorForRect(Driver& driver, const kol::IntRect& rect, int flags) {
    const std::vector<MonitorRecord> monitors = driver.ListMonitors();
    const MonitorRecord* best = nullptr;
    long long bestArea = 0;
    for (const MonitorRecord& record : monitors) {
        const long long area = SharedArea(record.info.monitor, rect);
        // A strict comparison keeps the earlier monitor on equal overlap, and a zero overlap never
        // picks one.
        if (area > bestArea) {
            best = &record;
            bestArea = area;
        }
    }
    // Fallbacks run only when no monitor overlaps; MONITOR_DEFAULTTONULL or any other flag value
    // yields none.
    if (best == nullptr && flags == MONITOR_DEFAULTTOPRIMARY) {
        const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                          [](const MonitorRecord& record) { return record.info.primary; });
        best = primary != monitors.end() ? &*primary : nullptr;
    }
    if (best == nullptr && flags == MONITOR_DEFAULTTONEAREST) {
        long long bestGap = std::numeric_limits<long long>::max();
        for (const MonitorRecord& record : monitors) {
            const long long gap = SquaredGap(record.info.monitor, rect);
            // The first of equally near monitors wins; with an empty list best stays null.
            if (gap < bestGap) {
                best = &record;
                bestGap = gap;
            }
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    // Returns a copy because best points into the local monitors vector.
    return *best;
}

}  // namespace impl

std::vector<MonitorHandle> EnumDisplayMonitors() {
    std::vector<MonitorHandle> handles;
    if (Session* session = Session::Current()) {
        for (const MonitorRecord& record : session->GetDriver().ListMonitors()) {
            handles.push_back(record.handle);
        }
    }
    return handles;
}

MonitorHandle MonitorFromPoint(const Point& point, int flags) {
    Session* session = Session::Current();
    if (session == nullptr) {
        return kNoMonitor;
    }
    const auto found = impl::FindMonitorForRect(
        session->GetDriver(), kol::IntRect{point.x, point.y, point.x + 1, point.y + 1}, flags);
    return found ? found->handle : kNoMonitor;
}

MonitorHandle MonitorFromWindow(WindowHandle window, int flags) {
    Session* session = Session::Current();
    kol::IntRect rect;
    // A window whose rectangle cannot be read gives kNoMonitor whatever the flag.
    if (session == nullptr || !GetWindowRect(window, rect)) {
        return kNoMonitor;
    }
    const auto found = impl::FindMonitorForRect(session->GetDriver(), rect, flags);
    return found ? found->handle : kNoMonitor;
}

bool GetMonitorInfo(MonitorHandle monitor, MonitorInfo& info) {
    Session* session = Session::Current();
    if (session == nullptr) {
        return false;
    }
    for (const MonitorRecord& record : session->GetDriver().ListMonitors()) {
        if (record.handle == monitor) {
            info = record.info;
            return true;
        }
    }
    return false;
}

bool EnumDisplaySettings(const std::string& device, std::uint32_t index, DisplayMode& mode) {
    Session* session = Session::Current();
    if (session == nullptr) {
        return false;
    }
    Driver& driver = session->GetDriver();
    const auto monitor = FindMonitorOfDevice(driver, device);
    if (!monitor) {
        return false;
    }
    // The current mode comes from the driver's desktop mode, apart from the mode list, and mode is
    // left untouched when there is none.
    if (index == ENUM_CURRENT_SETTINGS) {
        const auto current = driver.GetDesktopDisplayMode(monitor->handle);
        if (current) {
            mode = *current;
        }
        return current.has_value();
    }
    const std::vector<DisplayMode> modes = driver.ListDisplayModes(monitor->handle);
    // Indexes past the last listed mode fail without touching mode, so callers can count up from 0
    // until false.
    if (index >= modes.size()) {
        return false;
    }
    mode = modes[index];
    return true;
}

long ChangeDisplaySettings(const std::string& device, const DisplayMode* mode) {
    Session* session = Session::Current();
    if (session == nullptr) {
        return DISP_CHANGE_BADPARAM;
    }
    Driver& driver = session->GetDriver();
    const auto monitor = FindMonitorOfDevice(driver, device);
    if (!monitor) {
        return DISP_CHANGE_BADPARAM;
    }
    // A null mode succeeds at once for a known device, because no mode was ever switched and there
    // is nothing to undo.
    if (mode == nullptr) {
        return DISP_CHANGE_SUCCESSFUL;
    }
    const auto current = driver.GetDesktopDisplayMode(monitor->handle);
    // Only width, height and bits per pixel decide equality; when the driver has no current mode,
    // every request answers DISP_CHANGE_BADMODE.
    const bool unchanged = current && current->width == mode->width && current->height == mode->height &&
                           current->bitsPerPixel == mode->bitsPerPixel;
    return unchanged ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_BADMODE;
}

}  // namespace host::win
