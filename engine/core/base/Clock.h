#pragma once

#include <cstdint>

#include "engine/core/base/Hook.h"

namespace kol {

// The two clocks that measurements and date texts read: the run's clock and
// the calendar; and the sleep that paces the main loop, so that one answer
// serves both the time a frame took and the wait that fills it up.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since start-up, as SystemInfo::GetTime counts them.
    virtual double GetTime() const = 0;
    // Waits the seconds, as SystemInfo::Sleep does.
    virtual void Sleep(double seconds) const = 0;
    // Seconds since 1970, the C library's time.
    virtual int64_t GetCalendarTime() const = 0;
};

// The null answer is the system's clock, so the shipped program installs
// none; tests install a fake clock.
Hook<const Clock>& GetClockHook();
const Clock& GetClock();

}  // namespace kol
