#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kol::testing {

// What the action reports to GoogleTest (failures, skips), kept from the running test: for tests of test
// helpers.
inline std::vector<::testing::TestPartResult> ReportedResults(const std::function<void()>& action) {
    ::testing::TestPartResultArray reported;
    {
        const ::testing::ScopedFakeTestPartResultReporter intercept(&reported);
        action();
    }
    std::vector<::testing::TestPartResult> results;
    for (int i = 0; i < reported.size(); ++i) {
        results.push_back(reported.GetTestPartResult(i));
    }
    return results;
}

}  // namespace kol::testing
