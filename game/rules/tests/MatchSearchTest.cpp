/*
 * Checks which runs of three or more equal symbols FindSettledMatches reports on a painted 6 by 6
 * board, and how cells that are not at rest hold lines back. Tests repaint the fixture's field
 * with Paint, may hold cells through the logic, and compare the text Describe makes of a fresh
 * MatchList. FindLineThrough is also checked alone, for its line and the count it returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/MatchLogic.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

using testing::Describe;
using testing::LoadPlayingField;
using testing::Paint;

class MatchSearchTest : public ::testing::Test {
protected:
    std::string Search() {
        MatchList matches(*field);
        logic->FindSettledMatches(matches);
        return Describe(matches);
    }

    kol::RefCounterPtr<Field> field = LoadPlayingField("board_6x6.xml");
    kol::RefCounterPtr<MatchLogic> logic{new MatchLogic(field, true, true, testing::kTestTuning)};
};

TEST_F(MatchSearchTest, FindsRunsOfThreeOrMoreInRowsAndColumns) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        std::string expected;
    };
    // Expected strings give first cell-last cell:symbol, ordered by the first cell's x, then y;
    // lower case is a chained cell, and every picture keeps # at (6, 1), where the board has no
    // real cell. A chained cell may sit anywhere in a line, but a line of chained cells alone,
    // aaa, gives nothing.
    const Case cases[] = {
        {"row of three", {"AAA..#", "......", "......", "......", "......", "......"}, "(1, 1)-(3, 1):100"},
        {"row of five is one line",
         {"B....#", "AAAAA.", "......", "......", "......", "......"},
         "(1, 2)-(5, 2):100"},
        {"column of three",
         {".C...#", ".C....", ".C....", "......", "......", "......"},
         "(2, 1)-(2, 3):102"},
        {"L shares its corner",
         {".....#", "......", "BBB...", "B.....", "B.....", "......"},
         "(1, 3)-(1, 5):101 (1, 3)-(3, 3):101"},
        {"T",
         {"CCC..#", ".C....", ".C....", "......", "......", "......"},
         "(1, 1)-(3, 1):102 (2, 1)-(2, 3):102"},
        {"two groups",
         {"AAA..#", "......", "......", "...D..", "...D..", "...D.."},
         "(1, 1)-(3, 1):100 (4, 4)-(4, 6):103"},
        {"A A B A A", {"AABA.#", "....AA", "......", "......", "......", "......"}, ""},
        {"runs of two", {"AA.AA#", "BB.BB.", "......", "......", "......", "......"}, ""},
        {"jokers form no line", {"JJJ..#", "KKK...", "J.....", "J.....", "......", "......"}, ""},
        {"stones do", {"SSS..#", "......", "......", "......", "......", "......"}, "(1, 1)-(3, 1):403"},
        {"building stones do not", {"ooo..#", "......", "......", "......", "......", "......"}, ""},
        {"chained first cell counted back",
         {"aAA..#", "......", "......", "......", "......", "......"},
         "(1, 1)-(3, 1):100"},
        {"chained middle cell counted forward",
         {"AaA..#", "......", "......", "......", "......", "......"},
         "(1, 1)-(3, 1):100"},
        {"all chained: no movable centre", {"aaa..#", "......", "......", "......", "......", "......"}, ""},
        {"runs stop at the hole",
         {"..AAA#", "....A.", "....A.", "......", "......", "......"},
         "(3, 1)-(5, 1):100 (5, 1)-(5, 3):100"},
    };
    for (const Case& c : cases) {
        // Every picture gives all six rows of six, so each case repaints the whole board over the
        // previous one.
        Paint(*field, c.picture);
        EXPECT_EQ(Search(), c.expected) << c.name;
    }
}

TEST_F(MatchSearchTest, HeldCellBreaksARun) {
    Paint(*field, {"AAA..#", "......", "......", "......", "......", "......"});
    // Holding the middle cell (2, 1) breaks the run, and releasing it brings the line back.
    const kol::RefCounterPtr<Cell> held = logic->HoldCell({2, 1});
    EXPECT_EQ(Search(), "");
    logic->ReleaseCell(held.Get());
    EXPECT_EQ(Search(), "(1, 1)-(3, 1):100");
}

// A line next to a cell that is not at rest waits, together with every later
// line of its symbol; earlier lines of that symbol and other symbols' lines stay.
TEST_F(MatchSearchTest, LineNearHeldCellIsHeldBackWithLaterLinesOfItsSymbol) {
    Paint(*field, {
                      "A.B..#",
                      "A.B...",
                      "A.B...",
                      "....C.",
                      ".AAA..",
                      "..AAA.",
                  });
    EXPECT_EQ(Search(), "(1, 1)-(1, 3):100 (2, 5)-(4, 5):100 (3, 1)-(3, 3):101 (3, 6)-(5, 6):100");
    // (5, 4) touches (4, 5), the end of the A line (2, 5)-(4, 5), only diagonally, so diagonal
    // neighbours count: that line and the later A line (3, 6)-(5, 6) go, while the earlier A
    // column and the B column stay.
    const kol::RefCounterPtr<Cell> held = logic->HoldCell({5, 4});
    EXPECT_EQ(Search(), "(1, 1)-(1, 3):100 (3, 1)-(3, 3):101");
}

// Only the cells counted forward from where the scan meets a line are looked
// at: a cell that is not at rest before the line's first cell holds nothing back.
TEST_F(MatchSearchTest, OnlyUnsettledCellsBesideTheForwardCellsHoldALineBack) {
    struct Case {
        CellPosition held;
        bool heldBack;
    };
    // For the line (2, 3)-(4, 3): (1, 2), (1, 3) and (1, 4) lie before its first cell, and (6, 3)
    // is two past its end, so none holds it back; (2, 2), (3, 4), (5, 2) and (5, 3) touch its
    // cells straight or diagonally and do.
    const Case cases[] = {
        {{1, 3}, false}, {{1, 4}, false}, {{1, 2}, false}, {{5, 3}, true},
        {{5, 2}, true},  {{3, 4}, true},  {{2, 2}, true},  {{6, 3}, false},
    };
    for (const Case& c : cases) {
        Paint(*field, {".....#", "......", ".AAA..", "......", "......", "......"});
        const kol::RefCounterPtr<Cell> held = logic->HoldCell(c.held);
        EXPECT_EQ(Search(), c.heldBack ? "" : "(2, 3)-(4, 3):100") << c.held.ToString();
        logic->ReleaseCell(held.Get());
    }
}

TEST_F(MatchSearchTest, EmptyCellAwaitingASymbolIsUnsettledOnACascadeBoard) {
    Paint(*field, {".....#", "......", ".AAA..", "......", "......", "......"});
    // (5, 3) is just past the line's last cell (4, 3).
    Cell* beside = field->GetCell({5, 3});
    EXPECT_EQ(Search(), "(2, 3)-(4, 3):100");

    // Only this cell's state changes between searches: an empty generator, the same generator
    // holding 101, then a plain empty cell flagged Reachable.
    beside->generator = true;
    EXPECT_EQ(Search(), "") << "empty generator";
    beside->symbol = 101;
    EXPECT_EQ(Search(), "(2, 3)-(4, 3):100") << "generator holding a symbol";

    beside->generator = false;
    beside->symbol = Symbol::Empty;
    beside->SetFlag(CellFlag::Reachable);
    EXPECT_EQ(Search(), "") << "empty cell a symbol can reach";
}

// On a minigame board neither the empty generator just past the run's end nor the Reachable empty
// cell diagonal to it holds the line back.
TEST(MatchSearchMinigameTest, EmptyGeneratorIsNoReasonToWaitOnAMinigameBoard) {
    const kol::RefCounterPtr<Field> field = LoadPlayingField("board_minigame.xml");
    const kol::RefCounterPtr<MatchLogic> logic(new MatchLogic(field, true, true, testing::kTestTuning));
    Paint(*field, {"....", "AAA.", "...."});
    field->GetCell({4, 2})->generator = true;
    field->GetCell({4, 3})->SetFlag(CellFlag::Reachable);
    MatchList matches(*field);
    logic->FindSettledMatches(matches);
    EXPECT_EQ(Describe(matches), "(1, 2)-(3, 2):100");
}

TEST_F(MatchSearchTest, FindLineThroughTellsHowFarTheScanMaySkip) {
    Paint(*field, {"AAAAB#", "......", "......", "......", "......", "......"});
    struct Case {
        CellPosition position;
        int32_t skip;
        std::string line;
    };
    const std::string line = "(1, 1)-(4, 1):100";
    // On the row AAAAB the return counts the run's cells from the given position to its end, and
    // the whole run is reported wherever the search starts in it: from (2, 1) it is 3 with (1,
    // 1)-(4, 1). B alone, an empty cell or (0, 1) give 1 and no line.
    const Case cases[] = {
        {{1, 1}, 4, line}, {{2, 1}, 3, line}, {{4, 1}, 1, line},
        {{5, 1}, 1, ""},   {{1, 2}, 1, ""},   {{0, 1}, 1, ""},
    };
    for (const Case& c : cases) {
        MatchList matches(*field);
        EXPECT_EQ(logic->FindLineThrough(c.position, {1, 0}, matches), c.skip) << c.position.ToString();
        EXPECT_EQ(Describe(matches), c.line) << c.position.ToString();
    }
}

}  // namespace
}  // namespace Ombrion
