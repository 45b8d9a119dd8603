#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/base/testing/ReferencePicture.h"
#include "game/rules/CellPosition.h"
#include "host/win/testing/ChildProcess.h"
#include "tools/kolboard/BoardLevel.h"
#include "tools/kolboard/PlayingBoard.h"
#include "tools/kolboard/tests/BoardProgram.h"
#include "tools/kolboard/tests/TestBoard.h"

// kolboard started as a developer starts it, on one of the tests' boards with
// their seed, and played through its window under an X server of the test's
// own: the log says when the board has appeared and when it rests after a
// swap, and the window's settled picture then equals its reference.
//
// The references are pictures of the software device; to rewrite them run
//   KOL_UPDATE_GOLDEN=1 bash scripts/run-tests.sh build/check 3 -R Kolboard
// and look at them before committing.
namespace Ombrion::testing {
namespace {

using kol::testing::Picture;

constexpr const char* kBoardAppeared = "The board has appeared.";

// Where the shipped match screen puts the board in its 1024 x 768 layout
// ("FieldCenterPosition" and "CellSize" of project/Screens/Match), and the
// test board's grid: 7 x 7 cells, a margin column on each side, a margin row
// on top and the free row the level file keeps under the board.
constexpr float kLayoutWidth = 1024.0f;
constexpr float kLayoutHeight = 768.0f;
constexpr float kFieldCenterX = 512.0f;
constexpr float kFieldCenterY = 384.0f;
constexpr float kCellSize = 64.0f;
constexpr int kGridWidth = 9;
constexpr int kGridHeight = 9;

struct WindowPoint {
    int x;
    int y;
};

// The centre of a cell in the window, which shows the layout scaled to its size.
WindowPoint CellCentre(const CellPosition& cell, const Picture& window) {
    const float left = kFieldCenterX - std::floor(kGridWidth * 0.5f * kCellSize + 0.5f);
    const float top = kFieldCenterY - std::floor(kGridHeight * 0.5f * kCellSize + 0.5f);
    const float x = left + (static_cast<float>(cell.x) + 0.5f) * kCellSize;
    const float y = top + (static_cast<float>(cell.y) + 0.5f) * kCellSize;
    return {static_cast<int>(x * static_cast<float>(window.width) / kLayoutWidth),
            static_cast<int>(y * static_cast<float>(window.height) / kLayoutHeight)};
}

std::string DescribeSwap(const std::string& kind, const CellPositionPair& swap) {
    return "The board rests after " + kind + " of (" + swap.from.ToString() + ") and (" + swap.to.ToString() +
           ").";
}

// The moves of the board the program builds: the same level, data and seed
// give the same board here.
KnownMoves FindProgramMoves() {
    UseShippedData();
    const PlayingBoard board(ReadBoardLevel(GetTestBoardPath()), kTestSeed);
    return FindKnownMoves(*board.GetLogic());
}

std::optional<CellPositionPair> FindProgramChainAndTileMove() {
    UseShippedData();
    const PlayingBoard board(ReadBoardLevel(GetChainsBoardPath()), kTestSeed);
    return FindChainAndTileMove(*board.GetLogic());
}

class KolboardWindow : public ::testing::Test {
protected:
    void SetUp() override { serverReady_ = server_.Start("1024x768"); }

    void WaitForLog(const std::string& line) const {
        WaitFor("The log's line \"" + line + "\"", GetStepTimeout(),
                [&] { return installation_.CountLogLines(line) > 0; });
    }

    // The window of the started program once its board has appeared.
    BoardWindow WaitForBoard() const {
        WaitForLog(kBoardAppeared);
        return BoardWindow();
    }

    // The window's picture with the pointer off the board once it has settled.
    static Picture Settle(const BoardWindow& window) {
        window.ParkPointer();
        return window.CaptureSettled();
    }

    // Drags the swap as a player drags it: pressed on one ball, moved onto
    // its neighbour, let go there. Once the log says the board rests after
    // the swap, which it names as the kind, the window shows the reference.
    void ExpectSwapToRestAs(const BoardWindow& window, const std::string& kind, const CellPositionPair& swap,
                            const std::string& reference) const {
        const Picture picture = window.Capture();
        const WindowPoint from = CellCentre(swap.from, picture);
        const WindowPoint to = CellCentre(swap.to, picture);
        window.Drag(from.x, from.y, to.x, to.y);
        WaitForLog(DescribeSwap(kind, swap));
        kol::testing::ExpectReferencePicture(GetTestDataPath(reference), Settle(window));
    }

    // SIGTERM asks the window to close, as its close button does.
    void ExpectOrderlyEnd(ProgramProcess& program) const {
        program.Signal(SIGTERM);
        EXPECT_EQ(program.WaitForExit(GetStepTimeout()), 0);
        EXPECT_EQ(installation_.CountLogLines("Game safe run finished."), 1);
    }

    std::vector<std::string> BoardArguments(const std::string& level = GetTestBoardPath()) const {
        return {"--seed", std::to_string(kTestSeed), level};
    }

    host::win::testing::PrivateXServer server_;
    bool serverReady_ = false;
    BoardInstallation installation_;
};

TEST_F(KolboardWindow, ShowsTheBoardOfTheLevelAtRestAndEndsInOrder) {
    if (!serverReady_) {
        return;
    }
    ProgramProcess program(installation_.GetProgramPath(), BoardArguments());
    const BoardWindow window = WaitForBoard();
    kol::testing::ExpectReferencePicture(GetTestDataPath("board_at_rest.png"), Settle(window));
    EXPECT_EQ(installation_.CountLogLines("Showing the board of " + GetTestBoardPath() + " with the seed " +
                                          std::to_string(kTestSeed) + "."),
              1);
    ExpectOrderlyEnd(program);
}

// The line goes, the balls above fall and new ones drop in from the seed,
// and the board comes to rest as its reference.
TEST_F(KolboardWindow, ADraggedSwapThatMakesALineClearsItAndTheBallsFall) {
    if (!serverReady_) {
        return;
    }
    const KnownMoves moves = FindProgramMoves();
    ProgramProcess program(installation_.GetProgramPath(), BoardArguments());
    const BoardWindow window = WaitForBoard();
    kol::testing::ExpectReferencePicture(GetTestDataPath("board_at_rest.png"), Settle(window));
    ExpectSwapToRestAs(window, "the swap", moves.matching, "board_after_cascade.png");
    ExpectOrderlyEnd(program);
}

TEST_F(KolboardWindow, ADraggedSwapThatMakesNoLineSendsTheBallsBack) {
    if (!serverReady_) {
        return;
    }
    const KnownMoves moves = FindProgramMoves();
    ProgramProcess program(installation_.GetProgramPath(), BoardArguments());
    const BoardWindow window = WaitForBoard();
    ExpectSwapToRestAs(window, "the rejected swap", moves.rejected, "board_at_rest.png");
    EXPECT_EQ(installation_.CountLogLines("The board rests after the swap"), 0);
    ExpectOrderlyEnd(program);
}

// The line of the dragged swap breaks a level of a chain and takes a tile
// level; the balls above fall, new ones drop in from the seed, and the board
// comes to rest as its reference.
TEST_F(KolboardWindow, ADraggedLineBreaksAChainLevelAndTakesATileLevel) {
    if (!serverReady_) {
        return;
    }
    const std::optional<CellPositionPair> move = FindProgramChainAndTileMove();
    ASSERT_TRUE(move);
    ProgramProcess program(installation_.GetProgramPath(), BoardArguments(GetChainsBoardPath()));
    const BoardWindow window = WaitForBoard();
    kol::testing::ExpectReferencePicture(GetTestDataPath("chains_board_at_rest.png"), Settle(window));
    ExpectSwapToRestAs(window, "the swap", *move, "chains_board_after_line.png");
    ExpectOrderlyEnd(program);
}

// A second copy would share the first's user folder and log: it brings the
// first's window to the front and ends with an error instead.
TEST_F(KolboardWindow, ASecondCopyEndsWithAnErrorWhileTheFirstRuns) {
    if (!serverReady_) {
        return;
    }
    ProgramProcess first(installation_.GetProgramPath(), BoardArguments());
    WaitForLog(kBoardAppeared);
    std::string output;
    std::string errors;
    EXPECT_EQ(RunToEnd(installation_.GetProgramPath(), BoardArguments(), output, errors), 1);
    EXPECT_NE(errors.find("kolboard: the game or another kolboard is running"), std::string::npos) << errors;
    EXPECT_EQ(installation_.CountLogLines(kBoardAppeared), 1);
    ExpectOrderlyEnd(first);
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
    const std::string minigame = std::string(KOL_LEVEL_RECIPES) + "/minigame.xml";
    const RefusedRun cases[] = {
        {"no arguments", {}, 2, "Usage: kolboard"},
        {"a seed that is no number", {"--seed", "nine", GetTestBoardPath()}, 2, "Usage: kolboard"},
        {"two level files", {GetTestBoardPath(), GetTestBoardPath()}, 2, "Usage: kolboard"},
        {"a missing file", {missing}, 1, "kolboard: " + missing + ": no such file."},
        {"a file that is no XML", {notLevel}, 1, "kolboard: Error parsing XML. Stream \"" + notLevel},
        {"zen play without the adventure", {"--zen", GetTestBoardPath()}, 2, "Usage: kolboard"},
        {"the minigame's board in the adventure",
         {"--adventure", minigame},
         1,
         "kolboard: " + minigame + ": the minigame's board is no adventure level"},
        {"the minigame's board in the tournament",
         {"--tournament", minigame},
         1,
         "kolboard: " + minigame + ": the minigame's board is no tournament level"},
        {"tools in the tournament",
         {"--tournament", "--tools", "100", GetTestBoardPath()},
         2,
         "Usage: kolboard"},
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
