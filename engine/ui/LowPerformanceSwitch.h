#pragma once

#include "engine/core/base/Hook.h"

namespace kol {

// Whether the run was started with the "lowperformance" switch: T-objects
// marked "Optional" are then not made at all.
class LowPerformanceSwitch {
public:
    virtual ~LowPerformanceSwitch() = default;
    virtual bool IsOn() const = 0;
};

// The null answer is the command-line switch that the program's entry stores
// (IsLowPerformanceSwitchOn), so the shipped program installs none; tests
// install their own.
Hook<const LowPerformanceSwitch>& GetLowPerformanceSwitchHook();
bool IsLowPerformanceModeOn();

}  // namespace kol
