/*
 * Reads the CI and KOL_UPDATE_GOLDEN environment variables to decide how long fixtures may take,
 * whether they fail or skip, and whether references may be rewritten.
 */
#include "engine/core/base/testing/ContinuousIntegration.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kol::testing {

namespace {

constexpr std::chrono::seconds kFixtureStartTimeout{10};
constexpr std::chrono::seconds kBuildMachineFixtureStartTimeout{60};

}  // namespace

bool IsContinuousIntegration() {
    // A set but empty CI still counts.
    return std::getenv("CI") != nullptr;
}

std::chrono::seconds GetFixtureStartTimeout() {
    return IsContinuousIntegration() ? kBuildMachineFixtureStartTimeout : kFixtureStartTimeout;
}

void ReportFixtureNotReady(const std::string& what) {
    if (IsContinuousIntegration()) {
        // FAIL returns from this function only, so the skip below is never reached with CI set.
        FAIL() << what << "; with CI set a test whose fixture does not come up fails";
    }
    GTEST_SKIP() << what;
}

bool IsReferenceRewriteRequested() {
    const char* value = std::getenv("KOL_UPDATE_GOLDEN");
    // Only exactly "1" asks for a rewrite; "true" or "yes" do not.
    if (value == nullptr || std::string(value) != "1") {
        return false;
    }
    if (IsContinuousIntegration()) {
        // A nonfatal failure, so the test goes on and compares against the existing reference.
        ADD_FAILURE() << "KOL_UPDATE_GOLDEN=1 is refused with CI set: a build machine never rewrites a "
                         "reference file; rewrite it on your own machine, look at it and commit it";
        return false;
    }
    return true;
}

}  // namespace kol::testing
