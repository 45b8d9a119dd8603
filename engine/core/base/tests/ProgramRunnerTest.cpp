/*
 * Runs real system programs through RunProgram, which waits for the program and returns its exit
 * code, and through BackgroundProgram, which starts a program and waits for it to write a ready
 * line on descriptor 3. Several tests use waitpid to confirm that no child is left behind after a
 * program is stopped or its object is gone.
 */
#include "engine/core/base/testing/ProgramRunner.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <optional>
#include <string>

namespace kol::testing {
namespace {

using namespace std::chrono_literals;

TEST(RunProgram, AnswersTheExitCodeOrMinusOneWhenThereIsNone) {
    // A death by signal, a program that cannot be started and an empty argument list all give -1.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
    } cases[] = {
        {{"true"}, 0},
        {{"sh", "-c", "exit 3"}, 3},
        {{"/bin/sh", "-c", "exit 200"}, 200},
        {{"sh", "-c", "kill -9 $$"}, -1},
        {{"kol-no-such-program"}, -1},
        {{}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunProgram(c.arguments), c.exitCode) << (c.arguments.empty() ? "" : c.arguments.back());
    }
}

TEST(RunProgram, HandsOverTheArgumentsAsTheyAreAndCapturesTheOutput) {
    std::string output;
    // No shell runs between the caller and the program, so the space, $HOME, ; and * reach printf
    // unchanged.
    EXPECT_EQ(RunProgram({"printf", "%s|%s|", "two words", "$HOME;*"}, &output), 0);
    EXPECT_EQ(output, "two words|$HOME;*|");
    // Output is captured even when the exit code is not 0.
    EXPECT_EQ(RunProgram({"sh", "-c", "printf partial; exit 4"}, &output), 4);
    EXPECT_EQ(output, "partial");
}

TEST(BackgroundProgram, AnswersTheLineTheProgramWritesWhenReady) {
    BackgroundProgram program;
    // Only the line written to descriptor 3 counts; "noise" goes to standard output and is
    // ignored.
    EXPECT_EQ(program.StartUntilReady({"sh", "-c", "echo noise; echo 42 >&3; exec sleep 60"}, 10s), "42");
}

TEST(BackgroundProgram, AProgramThatEndsUnreadyAnswersNothing) {
    BackgroundProgram program;
    // Writing 4 with no newline and then exiting does not make a ready line.
    EXPECT_EQ(program.StartUntilReady({"sh", "-c", "printf 4 >&3; exit 0"}, 10s), std::nullopt);
    EXPECT_EQ(program.StartUntilReady({"kol-no-such-program"}, 10s), std::nullopt);
}

// True while a child of this process runs or waits to be reaped.
bool HasChildren() {
    return waitpid(-1, nullptr, WNOHANG) == 0;
}

TEST(BackgroundProgram, ASilentProgramIsStoppedAtTheTimeout) {
    // Checks first that no child is left from earlier tests, so the later check reflects only this
    // program.
    ASSERT_FALSE(HasChildren());
    BackgroundProgram program;
    // After the timeout the program is stopped and reaped, so no child remains.
    EXPECT_EQ(program.StartUntilReady({"sleep", "60"}, 200ms), std::nullopt);
    EXPECT_FALSE(HasChildren());
}

TEST(BackgroundProgram, AReadyProgramRunsUntilItsObjectGoes) {
    ASSERT_FALSE(HasChildren());
    {
        BackgroundProgram program;
        ASSERT_EQ(program.StartUntilReady({"sh", "-c", "echo >&3; exec sleep 60"}, 10s), "");
        EXPECT_TRUE(HasChildren());
    }
    EXPECT_FALSE(HasChildren());
}

TEST(BackgroundProgram, StopAnswersHowTheProgramEndedOnTheSignal) {
    // The trap exits 7 only on TERM, so the expected 7 shows which signal Stop sends, and the
    // short sleeps give the shell chances to run the trap. Without a trap the signal ends the
    // program and Stop gives -1.
    const struct {
        const char* script;
        int exitCode;
    } cases[] = {
        {"trap 'exit 7' TERM; echo >&3; while :; do sleep 0.01; done", 7},
        {"echo >&3; exec sleep 60", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        BackgroundProgram program;
        ASSERT_EQ(program.StartUntilReady({"sh", "-c", c.script}, 10s), "");
        EXPECT_EQ(program.Stop(), c.exitCode);
        // A second Stop finds nothing running and gives -1.
        EXPECT_EQ(program.Stop(), -1);
    }
}

}  // namespace
}  // namespace kol::testing
