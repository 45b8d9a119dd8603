/*
 * Tests the helpers that change behaviour on a build machine, read from the CI and
 * KOL_UPDATE_GOLDEN environment variables. Each case sets the variables through ScopedEnvironment,
 * with nullptr for unset. ReportedResults collects the test results that the action reports, so a
 * failure or skip can be checked without failing this test.
 */
#include "engine/core/base/testing/ContinuousIntegration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/base/testing/ReportedResults.h"
#include "engine/core/base/testing/ScopedEnvironment.h"

namespace kol::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::TestPartResult;

// Any value of CI, even an empty one, turns the not-ready report into a fatal failure; only an
// unset CI makes it a skip.
TEST(FixtureNotReady, FailsWithCISetAndSkipsWithout) {
    const struct {
        const char* ci;
        TestPartResult::Type reported;
    } cases[] = {
        {nullptr, TestPartResult::kSkip},
        {"true", TestPartResult::kFatalFailure},
        {"1", TestPartResult::kFatalFailure},
        {"", TestPartResult::kFatalFailure},
    };
    for (const auto& c : cases) {
        ScopedEnvironment environment;
        environment.Set("CI", c.ci);
        const auto results = ReportedResults([] { ReportFixtureNotReady("Xvfb did not come up"); });
        ASSERT_EQ(results.size(), 1u) << (c.ci != nullptr ? c.ci : "(unset)");
        EXPECT_EQ(results[0].type(), c.reported) << (c.ci != nullptr ? c.ci : "(unset)");
        EXPECT_THAT(results[0].message(), HasSubstr("Xvfb did not come up"));
    }
}

TEST(FixtureNotReady, ABuildMachineWaitsLongerForAFixture) {
    ScopedEnvironment environment;
    environment.Set("CI", nullptr);
    const auto ownMachine = GetFixtureStartTimeout();
    environment.Set("CI", "true");
    EXPECT_GT(GetFixtureStartTimeout(), ownMachine);
}

// Only the exact value "1" requests a rewrite; with CI set it is refused, returns false and
// reports one failure, while CI alone reports nothing.
TEST(ReferenceRewrite, IsRequestedByKolUpdateGoldenAndRefusedWithCISet) {
    const struct {
        const char* golden;
        const char* ci;
        bool requested;
        bool fails;
    } cases[] = {
        {nullptr, nullptr, false, false}, {"1", nullptr, true, false},     {"0", nullptr, false, false},
        {"yes", nullptr, false, false},   {nullptr, "true", false, false}, {"1", "true", false, true},
    };
    for (const auto& c : cases) {
        ScopedEnvironment environment;
        environment.Set("KOL_UPDATE_GOLDEN", c.golden);
        environment.Set("CI", c.ci);
        // Starting from the opposite of the expected answer means the check passes only if the
        // call really assigned it.
        bool requested = !c.requested;
        const auto results = ReportedResults([&] { requested = IsReferenceRewriteRequested(); });
        const std::string where = std::string("KOL_UPDATE_GOLDEN=") +
                                  (c.golden != nullptr ? c.golden : "(unset)") +
                                  " CI=" + (c.ci != nullptr ? c.ci : "(unset)");
        EXPECT_EQ(requested, c.requested) << where;
        ASSERT_EQ(results.size(), c.fails ? 1u : 0u) << where;
        if (c.fails) {
            EXPECT_TRUE(results[0].failed());
            EXPECT_THAT(results[0].message(), HasSubstr("KOL_UPDATE_GOLDEN=1 is refused with CI set"));
        }
    }
}

}  // namespace
}  // namespace kol::testing
