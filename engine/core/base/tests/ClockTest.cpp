/*
 * Checks the clock that GetClock returns: the system clock really waits in Sleep and its GetTime
 * counts the wait, while a live FakeClock takes over GetClock, so Sleep only advances its time and
 * records each request.
 */
#include "engine/core/base/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/core/base/testing/FakeClock.h"

namespace kol {
namespace {

TEST(Clock, TheSystemClocksSleepWaitsAndItsTimeCountsTheWait) {
    const Clock& clock = GetClock();
    const auto start = std::chrono::steady_clock::now();
    const double before = clock.GetTime();
    clock.Sleep(0.03);
    const double slept = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(slept, 0.03);
    EXPECT_GE(clock.GetTime() - before, 0.03);
}

TEST(Clock, AFakeClockAnswersEveryoneAndItsSleepOnlyMovesItsTime) {
    testing::FakeClock fake;
    fake.time = 10.0;
    const auto start = std::chrono::steady_clock::now();
    GetClock().Sleep(5.0);
    GetClock().Sleep(0.25);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // 10.0 plus the two sleeps, 5.0 and 0.25, gives 15.25.
    EXPECT_DOUBLE_EQ(GetClock().GetTime(), 15.25);
    EXPECT_EQ(fake.sleeps, (std::vector<double>{5.0, 0.25}));
}

}  // namespace
}  // namespace kol
