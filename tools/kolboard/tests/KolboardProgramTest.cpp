#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "engine/core/base/testing/ReferencePicture.h"
#include "host/win/testing/ChildProcess.h"
#include "tools/kolboard/tests/BoardProgram.h"
#include "tools/kolboard/tests/TestBoard.h"

// kolboard started as a developer starts it, on the tests' board with their
// seed, and played through its window under an X server of the test's own.
//
// The references are pictures of the software device; to rewrite them run
//   KOL_UPDATE_GOLDEN=1 bash scripts/run-tests.sh build/check 3 -R Kolboard
// and look at them before committing.
namespace Ombrion::testing {
namespace {

using kol::testing::Picture;

constexpr const char* kBoardAppeared = "The board has appeared.";

class KolboardWindow : public ::testing::Test {
protected:
    void SetUp() override { serverReady_ = server_.Start("1024x768"); }

    void WaitForLog(const std::string& line, int count = 1) const {
        WaitFor("The log's line \"" + line + "\"",
                [&] { return installation_.CountLogLines(line) >= count; });
    }

    // The window's picture with the pointer off the board once it has settled.
    static Picture Settle(const BoardWindow& window) {
        window.ParkPointer();
        return window.CaptureSettled();
    }

    // SIGTERM asks the window to close, as its close button does.
    void ExpectOrderlyEnd(BoardProcess& program) const {
        program.Signal(SIGTERM);
        EXPECT_EQ(program.WaitForExit(), 0);
        EXPECT_EQ(installation_.CountLogLines("Game safe run finished."), 1);
    }

    std::vector<std::string> BoardArguments() const {
        return {"--seed", std::to_string(kTestSeed), GetTestBoardPath()};
    }

    host::win::testing::PrivateXServer server_;
    bool serverReady_ = false;
    BoardInstallation installation_;
};

TEST_F(KolboardWindow, ShowsTheBoardOfTheLevelAtRestAndEndsInOrder) {
    if (!serverReady_) {
        return;
    }
    BoardProcess program(installation_.GetProgramPath(), BoardArguments());
    WaitForLog(kBoardAppeared);
    const BoardWindow window;
    kol::testing::ExpectReferencePicture(GetTestDataPath("board_at_rest.png"), Settle(window));
    EXPECT_EQ(installation_.CountLogLines("Showing the board of " + GetTestBoardPath() + " with the seed " +
                                          std::to_string(kTestSeed) + "."),
              1);
    ExpectOrderlyEnd(program);
}

struct RefusedRun {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    // What standard error begins with.
    std::string error;
};

// None of these starts the engine, so none needs an X server.
TEST(KolboardArguments, WhatCannotBePlayedEndsWithAClearErrorBeforeAnyWindow) {
    const std::string missing = GetTestDataPath("missing.xml");
    const std::string notLevel = GetTestDataPath("not_xml.xml");
    const RefusedRun cases[] = {
        {"no arguments", {}, 2, "Usage: kolboard"},
        {"a seed that is no number", {"--seed", "nine", GetTestBoardPath()}, 2, "Usage: kolboard"},
        {"two level files", {GetTestBoardPath(), GetTestBoardPath()}, 2, "Usage: kolboard"},
        {"a missing file", {missing}, 1, "kolboard: " + missing + ": no such file."},
        {"a file that is no XML", {notLevel}, 1, "kolboard: Error parsing XML. Stream \"" + notLevel},
    };
    for (const RefusedRun& c : cases) {
        std::string output;
        std::string errors;
        EXPECT_EQ(RunToEnd(KOLBOARD_PROGRAM, c.args, output, errors), c.exitCode) << c.what;
        EXPECT_EQ(errors.rfind(c.error, 0), 0u) << c.what << ": " << errors;
        EXPECT_EQ(output, "") << c.what;
    }
}

TEST(KolboardArguments, HelpPrintsTheUsageWithTheSeedOption) {
    std::string output;
    std::string errors;
    EXPECT_EQ(RunToEnd(KOLBOARD_PROGRAM, {"--help"}, output, errors), 0);
    EXPECT_EQ(output.rfind("Usage: kolboard [--seed <number>] <level file>", 0), 0u) << output;
    EXPECT_EQ(errors, "");
}

}  // namespace
}  // namespace Ombrion::testing
