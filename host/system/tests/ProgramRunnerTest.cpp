/*
 * Tests RunProgram and FindProgramOnPath with recording programs on a PATH that StubPrograms
 * controls. They cover exact arguments, exit codes, the reasons a program did not run, and which
 * PATH entries are searched.
 */
#include "host/system/ProgramRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/ScopedEnvironment.h"
#include "host/system/testing/StubPrograms.h"

namespace host::system {
namespace {

using Runs = std::vector<std::vector<std::string>>;

TEST(ProgramRunner, ArgumentsReachTheProgramExactlyAndNoShellReadsThem) {
    testing::StubPrograms stubs;
    stubs.Add("recorder", 0);
    // Each argument holds text that a shell would split, expand, quote or run. The recorder must
    // see them all unchanged, the empty one and the newline included.
    const std::vector<std::string> arguments = {
        "recorder", "two words", "$(touch pwned)", "; rm -rf /", "'quoted'", "", "line\nbreak", "-x",
    };

    const ProgramExit exit = RunProgram(arguments);

    EXPECT_EQ(exit.kind, ProgramExit::Kind::Exited);
    EXPECT_EQ(exit.status, 0);
    // GetRuns leaves out the program name, so the recorded run is the list without its first
    // element.
    EXPECT_EQ(stubs.GetRuns("recorder"),
              Runs{std::vector<std::string>(arguments.begin() + 1, arguments.end())});
}

TEST(ProgramRunner, AnswersTheExitCodeOrWhyTheProgramDidNotRun) {
    testing::StubPrograms stubs;
    stubs.Add("failing", 7);

    const ProgramExit failed = RunProgram({"failing"});
    EXPECT_EQ(failed.kind, ProgramExit::Kind::Exited);
    EXPECT_EQ(failed.status, 7);
    EXPECT_EQ(RunProgram({"missing"}).kind, ProgramExit::Kind::NotFound);
    // An empty argument list names no program and starts nothing.
    EXPECT_EQ(RunProgram({}).kind, ProgramExit::Kind::NotStarted);
}

TEST(ProgramRunner, OnlyAbsoluteFoldersOfThePathAreSearched) {
    testing::StubPrograms stubs;
    stubs.Add("tool", 0);
    kol::testing::ScopedEnvironment environment;

    // The relative and empty entries come before the stub folder, so a hit shows the search went
    // on past them.
    environment.Set("PATH", ("relative::" + stubs.GetFolder()).c_str());
    EXPECT_EQ(FindProgramOnPath("tool"), stubs.GetFolder() + "/tool");
    EXPECT_EQ(FindProgramOnPath("missing"), "");
    // A name with a slash is never looked up.
    EXPECT_EQ(FindProgramOnPath("../tool"), "");

    // "." is relative and is never searched.
    environment.Set("PATH", ".");
    EXPECT_EQ(FindProgramOnPath("tool"), "");
    environment.Set("PATH", nullptr);
    EXPECT_EQ(FindProgramOnPath("tool"), "");
}

}  // namespace
}  // namespace host::system
