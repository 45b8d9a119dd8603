#pragma once

#include <optional>

#include "host/win/Driver.h"
#include "host/win/Types.h"

namespace host::win::impl {

// The monitor that shares the largest area with the rectangle; when none shares any,
// what the MONITOR_DEFAULTTO* flag asks for.
std::optional<MonitorRecord> FindMonitorForRect(Driver& driver, const kol::IntRect& rect, int flags);

}  // namespace host::win::impl
