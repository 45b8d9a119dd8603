#pragma once

#include "engine/core/base/Geometry.h"

namespace kol {

// The desktop's primary monitor as the platform singleton needs it. The
// desktop installs the real monitor when it starts.
class PrimaryMonitorInfo {
public:
    virtual ~PrimaryMonitorInfo() = default;
    // The width and height of the monitor's current display mode.
    virtual IntSize GetCurrentModeSize() const = 0;
};

// Without a desktop (tests, build tools) the primary monitor is taken to show
// the game world's default size.
inline constexpr IntSize kHeadlessMonitorModeSize{1024, 768};

// Installs the monitor; null restores the headless answer. The object must
// outlive its installation.
void SetPrimaryMonitorInfo(const PrimaryMonitorInfo* monitor);
const PrimaryMonitorInfo& GetPrimaryMonitorInfo();

}  // namespace kol
