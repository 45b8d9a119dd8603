/*
 * Checks how PrivateXServer::Start reports an Xvfb that exits without naming a display. With CI
 * set it fails the test fatally, and without CI it skips it; in both cases it returns false. A
 * script named Xvfb is put first on PATH. ReportedResults collects what Start reports to
 * GoogleTest, so the outer test can inspect it instead of failing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/ReportedResults.h"
#include "engine/core/base/testing/ScopedEnvironment.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "host/win/testing/ChildProcess.h"

namespace host::win {
namespace {

using ::testing::TestPartResult;

// An "Xvfb" first on PATH that ends without naming a display: a server that never comes up.
class XServerThatNeverComesUp : public ::testing::Test {
protected:
    XServerThatNeverComesUp() {
        const std::string program = folder_.File("Xvfb");
        kol::testing::WriteFileText(program, "#!/bin/sh\nexit 1\n");
        chmod(program.c_str(), 0755);
        const char* path = std::getenv("PATH");
        // The temporary folder comes before the old PATH, so this Xvfb is the one found.
        environment_.Set("PATH", (folder_.Path().string() + ":" + (path != nullptr ? path : "")).c_str());
    }

    // What starting the server reports to GoogleTest; started_ holds its answer.
    std::vector<TestPartResult> Start() {
        // The server lives only inside the lambda, so its destructor also runs while results are
        // being collected.
        return kol::testing::ReportedResults([this] {
            testing::PrivateXServer server;
            started_ = server.Start();
        });
    }

    kol::testing::TemporaryFolder folder_;
    kol::testing::ScopedEnvironment environment_;
    // Starts as true so the tests show that Start really set it to false.
    bool started_ = true;
};

TEST_F(XServerThatNeverComesUp, FailsTheTestWithCISet) {
    environment_.Set("CI", "true");
    const std::vector<TestPartResult> reported = Start();
    EXPECT_FALSE(started_);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].type(), TestPartResult::kFatalFailure);
    // Exactly one fatal failure is reported, and its text names the 60-second wait.
    EXPECT_THAT(reported[0].message(), ::testing::HasSubstr("Xvfb did not come up within 60 s"));
}

TEST_F(XServerThatNeverComesUp, SkipsTheTestWithoutCI) {
    environment_.Set("CI", nullptr);
    const std::vector<TestPartResult> reported = Start();
    EXPECT_FALSE(started_);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].type(), TestPartResult::kSkip);
}

}  // namespace
}  // namespace host::win
