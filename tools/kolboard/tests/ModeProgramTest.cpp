#include "tools/kolboard/tests/ModeProgramTest.h"

#include <algorithm>
#include <optional>
#include <regex>

#include "engine/core/base/testing/ReferencePicture.h"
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

void ModeProgramTest::WaitForLog(const std::string& line, int count) const {
    WaitFor("The log's line \"" + line + "\" (" + std::to_string(count) + " times)", GetStepTimeout(),
            [&] { return Count(line) >= count; });
}

BoardWindow ModeProgramTest::WaitForWindow() {
    WaitForLog("The board's grid starts at");
    static const std::regex placement(
        "The board's grid starts at \\(([-0-9.]+), ([-0-9.]+)\\) of the screen, in cells of ([0-9.]+) x "
        "([0-9.]+)\\.");
    std::smatch parts;
    const std::string log = Log();
    EXPECT_TRUE(std::regex_search(log, parts, placement));
    placement_ = {std::stof(parts[1].str()), std::stof(parts[2].str()), std::stof(parts[3].str()),
                  std::stof(parts[4].str())};
    return OpenWindow();
}

BoardWindow ModeProgramTest::OpenWindow() {
    BoardWindow window;
    const kol::testing::Picture picture = window.Capture();
    windowWidth_ = picture.width;
    windowHeight_ = picture.height;
    return window;
}

std::pair<int, int> ModeProgramTest::ToWindow(float x, float y) const {
    return {static_cast<int>(x * static_cast<float>(windowWidth_) / kLayoutWidth),
            static_cast<int>(y * static_cast<float>(windowHeight_) / kLayoutHeight)};
}

std::pair<int, int> ModeProgramTest::CellCentre(const CellPosition& cell) const {
    return ToWindow(placement_.left + (static_cast<float>(cell.x) + 0.5f) * placement_.cellWidth,
                    placement_.top + (static_cast<float>(cell.y) + 0.5f) * placement_.cellHeight);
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
    WaitForLog(Closes(kTutorialPopup), closesBefore + 1);
}

bool ModeProgramTest::DismissNewTutorials(const BoardWindow& window, int& tutorialsSeen) const {
    bool dismissed = false;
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
        DismissNewTutorials(window, tutorialsSeen);
        return Count(line) > 0;
    });
}

void ModeProgramTest::PlayUntilSolved(const BoardWindow& window, int& tutorialsSeen,
                                      const std::string& solved) {
    int boardsPlayed = 0;
    for (int moves = 0; Count(solved) == 0; ++moves) {
        ASSERT_LT(moves, kMaxMoves) << "The level is not solved after " << kMaxMoves << " moves.";
        WaitFor("A new board, a popup or the solved level", GetStepTimeout(), [&] {
            return Count(kBoardHolds) > boardsPlayed || Count(Shown(kTutorialPopup)) > tutorialsSeen ||
                   Count(solved) > 0;
        });
        if (DismissNewTutorials(window, tutorialsSeen)) {
            boardsPlayed = std::max(0, Count(kBoardHolds) - 1);
            continue;
        }
        const std::vector<std::string> boards = FindLineEnds(Log(), kBoardHolds);
        if (Count(solved) > 0 || static_cast<int>(boards.size()) <= boardsPlayed) {
            continue;
        }
        boardsPlayed = static_cast<int>(boards.size());
        const std::optional<CellPositionPair> move = LoggedBoard::Parse(boards.back()).ChooseMove();
        ASSERT_TRUE(move) << "No move on the board " << boards.back();
        Drag(window, *move);
    }
}

}  // namespace Ombrion::testing
