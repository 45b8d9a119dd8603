/*
 * Answers whether low-performance mode is on by asking the switch that the hook currently holds,
 * which by default reads the command-line flag.
 */
#include "engine/ui/LowPerformanceSwitch.h"

#include "engine/core/app/RuntimeEnvironment.h"

namespace kol {

namespace {

class CommandLineSwitch : public LowPerformanceSwitch {
public:
    bool IsOn() const override { return IsLowPerformanceSwitchOn(); }
};

const CommandLineSwitch commandLineSwitch;
// Constant-initialized, so callers during static setup already see the default switch.
constinit Hook<const LowPerformanceSwitch> lowPerformanceSwitchHook(commandLineSwitch);

}  // namespace

Hook<const LowPerformanceSwitch>& GetLowPerformanceSwitchHook() {
    return lowPerformanceSwitchHook;
}

bool IsLowPerformanceModeOn() {
    return lowPerformanceSwitchHook.Get().IsOn();
}

}  // namespace kol
