#pragma once

#include <cstdint>

namespace kol {

// The two clocks that measurements and date texts read: the run's clock and
// the calendar. Tests install their own.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since start-up, as SystemInfo::GetTime counts them.
    virtual double GetTime() const = 0;
    // Seconds since 1970, the C library's time.
    virtual int64_t GetCalendarTime() const = 0;
};

// Installs the clock; null restores the system's. The object must outlive its
// installation.
void SetClock(const Clock* clock);
const Clock& GetClock();

}  // namespace kol
