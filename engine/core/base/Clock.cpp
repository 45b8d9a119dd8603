#include "engine/core/base/Clock.h"

#include <atomic>
#include <ctime>

#include "engine/core/base/SystemInfo.h"

namespace kol {

namespace {

class SystemClock : public Clock {
public:
    double GetTime() const override { return SystemInfo::GetInstance()->GetTime(); }
    int64_t GetCalendarTime() const override { return static_cast<int64_t>(std::time(nullptr)); }
};

const SystemClock systemClock;
std::atomic<const Clock*> installedClock{nullptr};

}  // namespace

void SetClock(const Clock* clock) {
    installedClock.store(clock);
}

const Clock& GetClock() {
    const Clock* clock = installedClock.load();
    return clock != nullptr ? *clock : systemClock;
}

}  // namespace kol
