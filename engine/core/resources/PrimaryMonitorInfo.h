#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/Hook.h"

namespace kol {

// The desktop's primary monitor as the platform singleton needs it.
class PrimaryMonitorInfo {
public:
    virtual ~PrimaryMonitorInfo() = default;
    // The width and height of the monitor's current display mode.
    virtual IntSize GetCurrentModeSize() const = 0;
};

// Without a desktop (tests, build tools) the primary monitor is taken to show
// the game world's default size.
inline constexpr IntSize kHeadlessMonitorModeSize{1024, 768};

// The desktop installs the real monitor while it runs; the null answer is the
// headless one.
Hook<const PrimaryMonitorInfo>& GetPrimaryMonitorInfoHook();
const PrimaryMonitorInfo& GetPrimaryMonitorInfo();

}  // namespace kol
