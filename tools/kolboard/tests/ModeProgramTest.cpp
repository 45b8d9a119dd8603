/*
 * Drives kolboard's window the way a player would, and reads what happens from the program's log.
 * WaitForWindow or OpenWindow must run before any point is mapped, because they record the board's
 * placement and the window's pixel size. ToWindow scales points of the 1024 x 768 layout to the
 * window, and CellCentre, Click and Drag all go through it. The tutorial helpers compare the log's
 * count of shown popups with a counter the caller owns, so each popup is answered exactly once
 * across calls. PlayUntilSolved hands these helpers to BoardPlayer.
 */
#include "tools/kolboard/tests/ModeProgramTest.h"

#include <optional>

#include "engine/core/base/testing/ReferencePicture.h"
#include "game/shell/testing/BoardPlayer.h"
#include "game/shell/testing/LoggedBoard.h"

namespace Ombrion::testing {

namespace {

// The screen's layout, which the window shows scaled to its size.
constexpr float kLayoutWidth = 1024.0f;
constexpr float kLayoutHeight = 768.0f;
// A point of the side panel, off the board.
constexpr float kOffBoardX = 60.0f;
constexpr float kOffBoardY = 60.0f;
// More moves than the small level can take, however its symbols fall.
constexpr int kMaxMoves = 60;

}  // namespace

// Polls by recounting the whole log on each check, so earlier occurrences of the line count toward
// count as well.
void ModeProgramTest::WaitForLog(const std::string& line, int count) const {
    WaitFor("The log's line \"" + line + "\" (" + std::to_string(count) + " times)", GetStepTimeout(),
            [&] { return Count(line) >= count; });
}

BoardWindow ModeProgramTest::WaitForWindow() {
    WaitForLog("The board's grid starts at");
    const std::optional<BoardPlacement> placement = BoardPlacement::ReadLast(Log());
    EXPECT_TRUE(placement) << "The log tells no board's placement";
    // If no placement is read, a default placement is kept, so the test goes on after the failed
    // expectation instead of reading an empty optional.
    placement_ = placement.value_or(BoardPlacement{});
    return OpenWindow();
}

BoardWindow ModeProgramTest::OpenWindow() {
    BoardWindow window;
    // The size comes from a captured picture, so ToWindow follows the window's actual size rather
    // than the layout's.
    const kol::testing::Picture picture = window.Capture();
    windowWidth_ = picture.width;
    windowHeight_ = picture.height;
    return window;
}

std::pair<int, int> ModeProgramTest::ToWindow(float x, float y) const {
    // With a 512 x 384 window, the layout point (60, 60) becomes (30, 30), and the cast drops
    // fractions. Before OpenWindow both sizes are 0, so every point maps to (0, 0).
    return {static_cast<int>(x * static_cast<float>(windowWidth_) / kLayoutWidth),
            static_cast<int>(y * static_cast<float>(windowHeight_) / kLayoutHeight)};
}

std::pair<int, int> ModeProgramTest::CellCentre(const CellPosition& cell) const {
    const LayoutPoint centre = placement_.GetCellCentre(cell);
    return ToWindow(centre.x, centre.y);
}

void ModeProgramTest::Click(const BoardWindow& window, float x, float y) const {
    const std::pair<int, int> point = ToWindow(x, y);
    window.Click(point.first, point.second);
}

void ModeProgramTest::Drag(const BoardWindow& window, const CellPositionPair& move) const {
    const std::pair<int, int> from = CellCentre(move.from);
    const std::pair<int, int> to = CellCentre(move.to);
    window.DragWithoutWaiting(from.first, from.second, to.first, to.second);
}

void ModeProgramTest::DismissTutorial(const BoardWindow& window, int closesBefore) const {
    Click(window, kOffBoardX, kOffBoardY);
    // The wait is for more closes than closesBefore, so a close already logged for an earlier
    // popup cannot satisfy it.
    WaitForLog(Closes(kTutorialPopup), closesBefore + 1);
}

bool ModeProgramTest::DismissNewTutorials(const BoardWindow& window, int& tutorialsSeen) const {
    bool dismissed = false;
    // Dismisses popups one at a time while more have been shown than tutorialsSeen. With two shown
    // and tutorialsSeen at 0, it clicks twice, waits for 1 and then 2 closes, and leaves
    // tutorialsSeen at 2.
    while (Count(Shown(kTutorialPopup)) > tutorialsSeen) {
        DismissTutorial(window, tutorialsSeen);
        ++tutorialsSeen;
        dismissed = true;
    }
    return dismissed;
}

void ModeProgramTest::WaitForLogAnsweringTutorials(const BoardWindow& window, int& tutorialsSeen,
                                                   const std::string& line) const {
    WaitFor("The log's line \"" + line + "\"", GetStepTimeout(), [&] {
        // Popups are answered inside the predicate, so one that opens during the wait is closed
        // rather than left in front of the awaited line.
        DismissNewTutorials(window, tutorialsSeen);
        return Count(line) > 0;
    });
}

void ModeProgramTest::PlayUntilSolved(const BoardWindow& window, int& tutorialsSeen,
                                      const std::string& solved) {
    // The lambdas share tutorialsSeen by reference, so popups closed during play are counted for
    // the caller's later waits.
    const BoardPlayer player{.readLog = [this] { return Log(); },
                             .tutorialWaits = [&] { return Count(Shown(kTutorialPopup)) > tutorialsSeen; },
                             .closeTutorials = [&] { return DismissNewTutorials(window, tutorialsSeen); },
                             .drag = [&](const CellPositionPair& move) { Drag(window, move); }};
    ASSERT_NO_FATAL_FAILURE(
        player.Play([](int moves) { return moves >= kMaxMoves; }, {solved}, MoveRules::Cascade));
    // Play also stops at kMaxMoves moves, so this count separates a solved level from a run that
    // only hit the limit.
    ASSERT_GT(Count(solved), 0) << "The level is not solved after " << kMaxMoves << " moves.";
}

}  // namespace Ombrion::testing
