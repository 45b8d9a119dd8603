#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/win/Types.h"

namespace host::win {

std::vector<MonitorHandle> EnumDisplayMonitors();
// flags: MONITOR_DEFAULTTONULL, MONITOR_DEFAULTTOPRIMARY or MONITOR_DEFAULTTONEAREST.
MonitorHandle MonitorFromPoint(const Point& point, int flags);
// The monitor that holds most of the window.
MonitorHandle MonitorFromWindow(WindowHandle window, int flags);
// False when the monitor is gone.
bool GetMonitorInfo(MonitorHandle monitor, MonitorInfo& info);

// The mode of a monitor's device with the index (0, 1, ... as the monitor lists them,
// or ENUM_CURRENT_SETTINGS for the desktop's own mode); false past the end.
bool EnumDisplaySettings(const std::string& device, std::uint32_t index, DisplayMode& mode);
// Display modes are never switched: no mode (back to the desktop's own) and the current
// mode succeed without a change; any other mode answers DISP_CHANGE_BADMODE, an
// unknown device DISP_CHANGE_BADPARAM.
long ChangeDisplaySettings(const std::string& device, const DisplayMode* mode);

}  // namespace host::win
