#pragma once

#include "engine/core/base/FrameworkSingleton.h"

namespace kol::impl {

// Puts the monitors back into the display modes they had before the program changed
// them, after a fatal error and at the end of the program.
//
// This desktop never switches display modes: full screen stretches the picture over the
// desktop's own mode. So no monitor ever has a mode to put back, and the sentry keeps no
// record; it exists for the callers on the fatal-error path.
class MonitorsWin32SuperSentry : public FrameworkSingleton {
public:
    static MonitorsWin32SuperSentry* GetInstance() {
        return GetFrameworkSingleton<MonitorsWin32SuperSentry>();
    }

    // Safe to call any number of times and from the thread that met a fatal error.
    void RestoreDisplayModes() {}
};

}  // namespace kol::impl
