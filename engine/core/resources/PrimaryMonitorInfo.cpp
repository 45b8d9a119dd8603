/*
 * Supplies the default monitor hook answer, a headless monitor that always reports
 * kHeadlessMonitorModeSize, held from constant initialization until the desktop installs a real
 * monitor.
 */
#include "engine/core/resources/PrimaryMonitorInfo.h"

namespace kol {

namespace {

class HeadlessMonitorInfo : public PrimaryMonitorInfo {
public:
    IntSize GetCurrentModeSize() const override { return kHeadlessMonitorModeSize; }
};

const HeadlessMonitorInfo headlessMonitor;
constinit Hook<const PrimaryMonitorInfo> monitorHook(headlessMonitor);

}  // namespace

Hook<const PrimaryMonitorInfo>& GetPrimaryMonitorInfoHook() {
    return monitorHook;
}

const PrimaryMonitorInfo& GetPrimaryMonitorInfo() {
    return monitorHook.Get();
}

}  // namespace kol
