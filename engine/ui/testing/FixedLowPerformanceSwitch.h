#pragma once

#include "engine/core/base/Hook.h"
#include "engine/ui/LowPerformanceSwitch.h"

namespace kol::testing {

// Answers the low-performance question with a fixed value while it lives.
class FixedLowPerformanceSwitch : public LowPerformanceSwitch {
public:
    explicit FixedLowPerformanceSwitch(bool on) : on_(on) {}

    bool IsOn() const override { return on_; }

private:
    bool on_;
    // Last, so that the answer is whole while it is installed.
    ScopedHook<const LowPerformanceSwitch> installation_{GetLowPerformanceSwitchHook(), *this};
};

}  // namespace kol::testing
