/*
 * Installs a system clock as the clock hook's default answer: run time and sleep go to SystemInfo,
 * and calendar time comes from the C library's time. GetClock returns whatever answer the hook
 * holds.
 */
#include "engine/core/base/Clock.h"

#include <ctime>

#include "engine/core/base/SystemInfo.h"

namespace kol {

namespace {

class SystemClock : public Clock {
public:
    double GetTime() const override { return SystemInfo::GetInstance()->GetTime(); }
    void Sleep(double seconds) const override { SystemInfo::GetInstance()->Sleep(seconds); }
    int64_t GetCalendarTime() const override { return static_cast<int64_t>(std::time(nullptr)); }
};

const SystemClock systemClock;
constinit Hook<const Clock> clockHook(systemClock);

}  // namespace

Hook<const Clock>& GetClockHook() {
    return clockHook;
}

const Clock& GetClock() {
    return clockHook.Get();
}

}  // namespace kol
