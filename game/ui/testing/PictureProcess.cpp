/*
 * The first caller in a process draws here. Each later caller is run again in a child process of
 * the same executable, filtered by gtest to that one test.
 */
#include "game/ui/testing/PictureProcess.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "engine/core/base/testing/ProgramRunner.h"

namespace Ombrion::testing {

namespace {

bool pictureDrawn = false;

std::string CurrentTestName() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(test->test_suite_name()) + "." + test->name();
}

}  // namespace

bool DrawsInThisProcess() {
    if (!pictureDrawn) {
        pictureDrawn = true;
        return true;
    }
    const std::string name = CurrentTestName();
    std::string output;
    const int exitCode = kol::testing::RunProgram({"/proc/self/exe", "--gtest_filter=" + name}, &output);
    std::cout << output;
    // A filter that matches no test still exits with 0, so the RUN line is what proves the test
    // really ran in the child.
    EXPECT_NE(output.find("[ RUN      ] " + name), std::string::npos) << name << " did not run on its own.";
    EXPECT_EQ(exitCode, 0) << name << " failed in a process of its own; its output is above.";
    return false;
}

}  // namespace Ombrion::testing
