#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Clock.h"
#include "engine/core/base/Hook.h"

namespace kol::testing {

// A clock that stands still until a test moves it; installed while it lives.
// A sleep returns at once: it moves the time on by the seconds asked and
// keeps them in sleeps.
class FakeClock : public Clock {
public:
    double GetTime() const override { return time; }
    int64_t GetCalendarTime() const override { return calendarTime; }
    void Sleep(double seconds) const override {
        sleeps.push_back(seconds);
        time += seconds;
    }

    mutable double time = 0.0;
    int64_t calendarTime = 0;
    mutable std::vector<double> sleeps;

private:
    ScopedHook<const Clock> installation_{GetClockHook(), *this};
};

}  // namespace kol::testing
