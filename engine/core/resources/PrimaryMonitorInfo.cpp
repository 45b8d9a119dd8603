#include "engine/core/resources/PrimaryMonitorInfo.h"

#include <atomic>

namespace kol {

namespace {

class HeadlessMonitorInfo : public PrimaryMonitorInfo {
public:
    IntSize GetCurrentModeSize() const override { return kHeadlessMonitorModeSize; }
};

const HeadlessMonitorInfo headlessMonitor;
std::atomic<const PrimaryMonitorInfo*> installedMonitor{nullptr};

}  // namespace

void SetPrimaryMonitorInfo(const PrimaryMonitorInfo* monitor) {
    installedMonitor.store(monitor);
}

const PrimaryMonitorInfo& GetPrimaryMonitorInfo() {
    const PrimaryMonitorInfo* monitor = installedMonitor.load();
    return monitor != nullptr ? *monitor : headlessMonitor;
}

}  // namespace kol
