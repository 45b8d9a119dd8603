#include "engine/ui/LowPerformanceSwitch.h"

#include <gtest/gtest.h>

#include "engine/core/app/RuntimeEnvironment.h"
#include "engine/ui/testing/FixedLowPerformanceSwitch.h"

namespace kol {
namespace {

// The shipped program installs no answer: the switch is the command line's.
TEST(LowPerformanceSwitch, WithoutAnAnswerTheCommandLineSwitchCounts) {
    for (const bool lowPerformance : {true, false}) {
        InitializeRuntimeEnvironment(true, lowPerformance);
        EXPECT_EQ(IsLowPerformanceModeOn(), lowPerformance);
        const testing::FixedLowPerformanceSwitch installed(!lowPerformance);
        EXPECT_EQ(IsLowPerformanceModeOn(), !lowPerformance);
    }
    EXPECT_FALSE(GetLowPerformanceSwitchHook().IsInstalled());
    EXPECT_FALSE(IsLowPerformanceModeOn());
}

}  // namespace
}  // namespace kol
