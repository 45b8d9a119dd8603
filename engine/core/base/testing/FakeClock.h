#pragma once

#include <cstdint>

#include "engine/core/base/Clock.h"
#include "engine/core/base/Hook.h"

namespace kol::testing {

// A clock that stands still until a test moves it; installed while it lives.
class FakeClock : public Clock {
public:
    double GetTime() const override { return time; }
    int64_t GetCalendarTime() const override { return calendarTime; }

    double time = 0.0;
    int64_t calendarTime = 0;

private:
    ScopedHook<const Clock> installation_{GetClockHook(), *this};
};

}  // namespace kol::testing
