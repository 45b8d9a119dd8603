#include "game/shell/testing/Waits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

// The waits of the whole-program tests: what does not come within the
// deadline ends the test with a message that says what was awaited.
namespace Ombrion::testing {
namespace {

using namespace std::chrono_literals;

TEST(Waits, AConditionThatComesEndsTheWait) {
    int checks = 0;
    EXPECT_NO_THROW(WaitFor("The third check", 10s, [&] { return ++checks == 3; }));
    EXPECT_EQ(checks, 3);
}

TEST(Waits, AConditionThatDoesNotComeThrowsWhatWasAwaited) {
    try {
        WaitFor("The answer", 200ms, [] { return false; });
        ADD_FAILURE() << "The wait ended without its condition";
    } catch (const WaitTimeout& timeout) {
        EXPECT_EQ(std::string(timeout.what()), "The answer did not come within 0.2 s");
    }
}

}  // namespace
}  // namespace Ombrion::testing
