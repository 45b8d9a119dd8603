/*
 * Drives MatchLogic on boards built from letter rows through MatchLogicFixture, whose sink records
 * each event as a string and whose scripted random source counts its draws. TrySwap returns false
 * with no event when the two positions are not neighbouring real cells. Otherwise it returns true
 * and reports SwapRefused, SwapRejected with the board restored, or SwapDone with its lines. A
 * done swap can leave a pending joker whose kind depends on the cells its lines cover and on the
 * tuning thresholds. Holds are counted per cell in busy, and the first release of a hold on an
 * empty cell with a pending joker flag puts the joker there.
 */
#include "game/rules/MatchLogic.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/rules/testing/BoardFixture.h"
#include "game/rules/testing/MatchLogicFixture.h"

namespace Ombrion {
namespace {

using testing::Paint;
using testing::Picture;
using testing::ScriptedRandom;
using Events = std::vector<std::string>;
using Rows = std::vector<std::string>;

class MatchLogicTest : public testing::MatchLogicFixture {
protected:
    // Scans every grid position, skips those without a cell and collects the cells flagged
    // Matched.
    CellPositionSet MatchedCells() const {
        CellPositionSet cells;
        for (int32_t y = 0; y < field->GetHeight(); ++y) {
            for (int32_t x = 0; x < field->GetWidth(); ++x) {
                const Cell* cell = field->GetCell({x, y});
                if (cell != nullptr && cell->HasFlag(CellFlag::Matched)) {
                    cells.insert({x, y});
                }
            }
        }
        return cells;
    }
};

// No three alike in any row or column; the '#' at (6, 1) is a border cell inside the board.
const Rows kPlainBoard{
    "ABCDA#", "BCDABC", "CDABCD", "DABCDA", "ABCDAB", "BCDABC",
};

TEST_F(MatchLogicTest, SwapThatIsNoMoveBetweenNeighbouringRealCellsChangesNothing) {
    Build("board_6x6.xml", kPlainBoard);
    // Each pair fails before any event is sent, so TrySwap returns false here, unlike the refusals
    // below, which return true.
    const CellPositionPair cases[] = {
        {{2, 2}, {3, 3}},  // diagonal
        {{2, 2}, {4, 2}},  // two apart
        {{2, 2}, {2, 2}},  // the same cell
        {{5, 1}, {6, 1}},  // a border cell inside the board
        {{1, 1}, {0, 1}},  // a border cell in the margin
        {{1, 6}, {1, 7}},  // outside the grid
        {{-1, 3}, {0, 3}},
    };
    for (const CellPositionPair& c : cases) {
        EXPECT_FALSE(logic->TrySwap(c.from, c.to)) << c.from.ToString() << " > " << c.to.ToString();
    }
    EXPECT_EQ(sink.events, Events{});
    EXPECT_EQ(Picture(*field), kPlainBoard);
}

TEST_F(MatchLogicTest, SwapWithACellThatCannotMoveIsRefused) {
    // Lower-case b is chained, o is a building stone and '.' is empty.
    const Rows picture{
        "AbCDA#", "BoDABC", "C.ABCD", "DABCDA", "ABCDAB", "BCDABC",
    };
    Build("board_6x6.xml", picture);
    // Holding (4, 4) makes it busy, and that is what refuses the last case.
    const kol::RefCounterPtr<Cell> held = logic->HoldCell({4, 4});
    const CellPositionPair cases[] = {
        {{1, 1}, {2, 1}},  // chained
        {{2, 1}, {3, 1}},  // chained, from the chain's side
        {{1, 2}, {2, 2}},  // building stone
        {{2, 3}, {3, 3}},  // empty
        {{4, 4}, {4, 5}},  // held
    };
    for (const CellPositionPair& c : cases) {
        sink.events.clear();
        EXPECT_TRUE(logic->TrySwap(c.from, c.to));
        EXPECT_EQ(sink.events, Events{"SwapRefused (" + c.from.ToString() + ")>(" + c.to.ToString() + ")"});
    }
    EXPECT_EQ(Picture(*field), picture);
}

TEST_F(MatchLogicTest, SwapWithoutALineIsTakenBack) {
    Build("board_6x6.xml", kPlainBoard);
    // The Matched flag set here is gone once the swap is taken back, and no joker is left pending.
    field->GetCell({3, 3})->SetFlag(CellFlag::Matched);
    EXPECT_TRUE(logic->TrySwap({2, 3}, {3, 3}));
    EXPECT_EQ(sink.events, Events{"SwapRejected (2, 3)>(3, 3)"});
    EXPECT_EQ(Picture(*field), kPlainBoard);
    EXPECT_EQ(MatchedCells(), CellPositionSet{});
    EXPECT_FALSE(logic->GetPendingJoker().pending);
}

// Swapping (3, 4) into (3, 3) makes the row (1, 3) to (3, 3), whose first cell is chained.
const Rows kLineBoard{
    "ABCDA#", "BCDABC", "aACDBD", "DBACDA", "ACCDAB", "BDDABC",
};

TEST_F(MatchLogicTest, SwapThatMakesALineIsDoneAndMarksItsChainFreeCells) {
    Build("board_6x6.xml", kLineBoard);
    // The A from (3, 4) completes a, A, A in row 3, and the chained a gives the line its symbol
    // 100.
    EXPECT_TRUE(logic->TrySwap({3, 4}, {3, 3}));
    EXPECT_EQ(sink.events, Events{"SwapDone (3, 4)>(3, 3) (1, 3)-(3, 3):100"});
    EXPECT_EQ(Picture(*field), (Rows{
                                   "ABCDA#",
                                   "BCDABC",
                                   "aAADBD",
                                   "DBCCDA",
                                   "ACCDAB",
                                   "BDDABC",
                               }));
    // (1, 3) is in the line but, being chained, is not marked Matched.
    EXPECT_EQ(MatchedCells(), (CellPositionSet{{2, 3}, {3, 3}}));
    EXPECT_TRUE(logic->NeedsSettle());
}

TEST_F(MatchLogicTest, HandlersSeeTheCellsAlreadyChanged) {
    Build("board_6x6.xml", kLineBoard);
    // A second sink beside the fixture's recorder; check runs inside each handler, so it sees the
    // cells as they are when the event is sent.
    struct Checker : MatchLogicEventSink {
        std::function<void()> check;
        void OnSwapDone(MatchLogic&, const SwapResult&) override { check(); }
        void OnSwapRejected(MatchLogic&, const CellPositionPair&) override { check(); }
    } checker;
    logic->AddSink(&checker);

    checker.check = [&] {
        EXPECT_EQ(field->GetCell({3, 3})->symbol, 100);
        EXPECT_TRUE(field->GetCell({3, 3})->HasFlag(CellFlag::Matched));
    };
    EXPECT_TRUE(logic->TrySwap({3, 4}, {3, 3}));

    // This swap makes no line, and (1, 5) already holds its A (100) again when OnSwapRejected
    // runs, so the swap is taken back before the handler is called.
    checker.check = [&] { EXPECT_EQ(field->GetCell({1, 5})->symbol, 100); };
    EXPECT_TRUE(logic->TrySwap({1, 5}, {2, 5}));
    // Only the fixture's sink records events, one for each swap.
    EXPECT_EQ(sink.events.size(), 2u);
}

TEST_F(MatchLogicTest, StoneSwappedOntoTheBottomRowIsReportedBeforeTheSwap) {
    Build("board_6x6.xml", {
                               "ABCDA#",
                               "BCDABC",
                               "CDABCD",
                               "DABCDA",
                               "SBCDAB",
                               "ASSABC",
                           });
    // The S (403) moved down to (1, 6) completes S, S, S in row 6; StoneReachedBottom is sent
    // before SwapDone.
    EXPECT_TRUE(logic->TrySwap({1, 5}, {1, 6}));
    EXPECT_EQ(sink.events, (Events{"StoneReachedBottom 1, 6", "SwapDone (1, 5)>(1, 6) (1, 6)-(3, 6):403"}));
}

TEST_F(MatchLogicTest, SwapWithAJokerIsDoneWithoutALineAndHoldsTheJoker) {
    Build("board_6x6.xml", {
                               "ABCDA#",
                               "BJDABC",
                               "CDKJCD",
                               "DABCDA",
                               "ABCDAB",
                               "BCDABC",
                           });
    // J and K are jokers: the first swap moves J into (3, 2), the second swaps two jokers, and
    // neither swap needs a line.
    EXPECT_TRUE(logic->TrySwap({2, 2}, {3, 2}));
    EXPECT_TRUE(logic->TrySwap({3, 3}, {4, 3}));
    EXPECT_EQ(sink.events, (Events{"SwapDone (2, 2)>(3, 2)", "SwapDone (3, 3)>(4, 3)"}));
    // Only cells holding a joker after a swap are listed, so (2, 2), which now holds D, is not.
    EXPECT_EQ(logic->GetSwappedJokers(), (CellPositionSet{{3, 2}, {3, 3}, {4, 3}}));
    EXPECT_EQ(field->GetCell({3, 2})->busy, 1);
    EXPECT_EQ(field->GetCell({2, 2})->busy, 0);
    // The joker cell's busy hold is not counted among held cells, no joker is earned and nothing
    // is drawn from random.
    EXPECT_EQ(logic->GetHeldCellCount(), 0);
    EXPECT_FALSE(logic->GetPendingJoker().pending);
    EXPECT_EQ(random.calls, 0);

    // A swapped joker is held but nothing moves there: a line beside it is found.
    Paint(*field, {"AAADC#", "BDJABC", "CDJKCD", "DABCDA", "ABCDAB", "BCDABC"});
    MatchList matches(*field);
    logic->FindSettledMatches(matches);
    EXPECT_EQ(testing::Describe(matches), "(1, 1)-(3, 1):100");
}

TEST_F(MatchLogicTest, MinigameSymbolMovesSidewaysIntoAnEmptyCellOnlyToMakeALine) {
    Build("board_minigame.xml", {
                                    "A..B",
                                    "B.CA",
                                    "AA.A",
                                });
    // (2, 1) is empty and held, for the sixth swap.
    const kol::RefCounterPtr<Cell> held = logic->HoldCell({2, 1});
    EXPECT_TRUE(logic->TrySwap({1, 2}, {1, 3}));  // down into a symbol: no line
    EXPECT_TRUE(logic->TrySwap({1, 1}, {1, 2}));  // no line
    EXPECT_TRUE(logic->TrySwap({4, 1}, {3, 1}));  // sideways into an empty cell, no line
    EXPECT_TRUE(logic->TrySwap({3, 2}, {3, 3}));  // down into an empty cell
    EXPECT_TRUE(logic->TrySwap({4, 2}, {4, 1}));  // up into a symbol, no line
    EXPECT_TRUE(logic->TrySwap({1, 1}, {2, 1}));  // into an empty cell that is held
    EXPECT_TRUE(logic->TrySwap({4, 3}, {3, 3}));  // sideways, makes a line
    // Moving down into an empty cell or into a held cell is refused; the other moves without a
    // line are rejected.
    EXPECT_EQ(sink.events, (Events{
                               "SwapRejected (1, 2)>(1, 3)",
                               "SwapRejected (1, 1)>(1, 2)",
                               "SwapRejected (4, 1)>(3, 1)",
                               "SwapRefused (3, 2)>(3, 3)",
                               "SwapRejected (4, 2)>(4, 1)",
                               "SwapRefused (1, 1)>(2, 1)",
                               "SwapDone (4, 3)>(3, 3) (1, 3)-(3, 3):100",
                           }));
    // Only the last swap changes the board: the A from (4, 3) fills the empty (3, 3), completing
    // row 3, and leaves (4, 3) empty.
    EXPECT_EQ(Picture(*field), (Rows{"A..B", "B.CA", "AAA."}));
}

TEST_F(MatchLogicTest, CascadeSymbolNeverMovesIntoAnEmptyCell) {
    Build("board_6x6.xml", {
                               "AA.DA#",
                               "BCAABC",
                               "CDABCD",
                               "DABCDA",
                               "ABCDAB",
                               "BCDABC",
                           });
    // (3, 1) is empty; even though an A there would complete A, A, A in row 1, the swap is refused
    // on this board.
    EXPECT_TRUE(logic->TrySwap({3, 2}, {3, 1}));
    EXPECT_EQ(sink.events, Events{"SwapRefused (3, 2)>(3, 1)"});
}

// One case of the joker table: tuning gives the two cell-count thresholds, the two flags allow
// each joker kind, and a default expected means no joker is pending.
struct JokerCase {
    const char* name;
    MatchLogicTuning tuning;
    Rows picture;
    CellPositionPair swap;
    bool allowJokerM4;
    bool allowJokerM5;
    PendingJoker expected;
};

TEST_F(MatchLogicTest, SwapEarnsAJokerByTheCellsItsLinesCover) {
    const Rows three{"ABCDA#", "AACBCA", "DBACDB", "BCDABC", "ABCDAB", "BCDABC"};
    const Rows four{"ABCDA#", "AACABA", "DBACDB", "BCDABC", "ABCDAB", "BCDABC"};
    const Rows five{"ABCDA#", "AACAAB", "DBACDB", "BCDABC", "ABCDAB", "BCDABC"};
    const Rows twoLines{"ABCDA#", "AABDCA", "BBACDB", "CCDABC", "ABCDAB", "BCDABC"};
    const CellPositionPair up{{3, 3}, {3, 2}};
    const CellPositionPair down{{3, 2}, {3, 3}};
    // With thresholds {3, 4}, three covered cells earn JokerM4 and four earn JokerM5; with {4, 5},
    // three earn nothing; two lines of three cover six cells, reaching the first of {6, 7}. An
    // earned kind that is not allowed leaves nothing pending, so a four under {3, 4} does not fall
    // back to JokerM4.
    const JokerCase cases[] = {
        {"three, defaults", {3, 4}, three, up, true, true, {true, Symbol::JokerM4, {3, 2}}},
        {"three, 4 and 5", {4, 5}, three, up, true, true, {}},
        {"four, 4 and 5", {4, 5}, four, up, true, true, {true, Symbol::JokerM4, {3, 2}}},
        {"four, defaults", {3, 4}, four, up, true, true, {true, Symbol::JokerM5, {3, 2}}},
        {"five, 4 and 5", {4, 5}, five, up, true, true, {true, Symbol::JokerM5, {3, 2}}},
        {"two lines of three cover six", {6, 7}, twoLines, down, true, true, {true, Symbol::JokerM4, {3, 2}}},
        {"joker 401 not allowed", {3, 4}, three, up, false, true, {}},
        {"joker 402 not allowed", {3, 4}, four, up, true, false, {}},
    };
    for (const JokerCase& c : cases) {
        Build("board_6x6.xml", c.picture, c.allowJokerM4, c.allowJokerM5, c.tuning);
        EXPECT_TRUE(logic->TrySwap(c.swap.from, c.swap.to)) << c.name;
        ASSERT_EQ(sink.events.size(), 1u) << c.name;
        // The event must start with SwapDone, whatever lines it lists.
        EXPECT_EQ(sink.events[0].rfind("SwapDone", 0), 0u) << c.name << ": " << sink.events[0];
        const PendingJoker& pending = logic->GetPendingJoker();
        EXPECT_EQ(pending.pending, c.expected.pending) << c.name;
        if (c.expected.pending) {
            EXPECT_EQ(pending.symbol, c.expected.symbol) << c.name;
            EXPECT_EQ(pending.position, c.expected.position) << c.name;
        }
        sink.events.clear();
    }
}

TEST_F(MatchLogicTest, LinesThroughBothSwappedCellsLetTheGeneratorChooseTheJokersCell) {
    const Rows picture{"ABCDA#", "AABDCA", "BBACDB", "CCDABC", "ABCDAB", "BCDABC"};
    // Each case builds a fresh board with a one-draw script; each swapped cell ends one of the two
    // lines, so an even draw puts the joker at (3, 2) and an odd one at (3, 3).
    for (const int draw : {0, 1, 2, 3}) {
        random = ScriptedRandom({draw});
        Build("board_6x6.xml", picture);
        EXPECT_TRUE(logic->TrySwap({3, 2}, {3, 3}));
        EXPECT_EQ(sink.events, Events{"SwapDone (3, 2)>(3, 3) (1, 2)-(3, 2):100 (1, 3)-(3, 3):101"});
        EXPECT_EQ(logic->GetPendingJoker().symbol, Symbol::JokerM5);
        const CellPosition chosen = draw % 2 == 0 ? CellPosition{3, 2} : CellPosition{3, 3};
        EXPECT_EQ(logic->GetPendingJoker().position, chosen);
        EXPECT_EQ(random.calls, 1);
        sink.events.clear();
    }
}

// Before the first swap's matches are removed, a second swap that earns a
// joker that is not allowed leaves the pending joker as it was.
TEST_F(MatchLogicTest, JokerThatIsNotAllowedNeverReplacesAPendingOne) {
    Build("board_6x6.xml",
          {
              "ABCDA#",
              "AACBCA",
              "DBACDB",
              "BCDABC",
              "DDCDDB",
              "BCDABC",
          },
          true, false);
    // Row 2 becomes A, A, A and earns JokerM4 at (3, 2).
    EXPECT_TRUE(logic->TrySwap({3, 3}, {3, 2}));
    // The D from (3, 6) completes five Ds in row 5, which would earn JokerM5, but JokerM5 is not
    // allowed, so the pending JokerM4 stays.
    EXPECT_TRUE(logic->TrySwap({3, 6}, {3, 5}));
    EXPECT_EQ(sink.events, (Events{"SwapDone (3, 3)>(3, 2) (1, 2)-(3, 2):100",
                                   "SwapDone (3, 6)>(3, 5) (1, 5)-(5, 5):103"}));
    const PendingJoker& pending = logic->GetPendingJoker();
    EXPECT_TRUE(pending.pending);
    EXPECT_EQ(pending.symbol, Symbol::JokerM4);
    EXPECT_EQ(pending.position, (CellPosition{3, 2}));
}

TEST_F(MatchLogicTest, ChainedOrUnknownCellIsNoPlaceForAJoker) {
    // Only row 1 holds symbols: the chained a at (1, 1), then A, A.
    Build("board_6x6.xml", {"aAA..#", "......", "......", "......", "......", "......"});
    MatchList matches(*field);
    matches.AddLine({1, 1}, {3, 1}, false);
    SymbolCode symbol = 7;
    CellPosition position{9, 9};
    // When no usable cell of the line is swapped, FindJokerForSwap returns false and leaves symbol
    // and position as they were.
    EXPECT_FALSE(logic->FindJokerForSwap(matches, {1, 1}, {1, 2}, symbol, position));
    EXPECT_FALSE(logic->FindJokerForSwap(matches, {4, 1}, {4, 2}, symbol, position));
    EXPECT_EQ(symbol, 7);
    EXPECT_EQ(position, (CellPosition{9, 9}));
    // (2, 1) is in the line and not chained, so the joker goes there.
    EXPECT_TRUE(logic->FindJokerForSwap(matches, {1, 1}, {2, 1}, symbol, position));
    EXPECT_EQ(symbol, Symbol::JokerM4);
    EXPECT_EQ(position, (CellPosition{2, 1}));
}

TEST_F(MatchLogicTest, HoldCellCountsHoldsOnExistingCellsOnly) {
    Build("board_6x6.xml", kPlainBoard);
    // Positions without a cell give null and add no hold.
    EXPECT_EQ(logic->HoldCell({7, 0}), nullptr);
    EXPECT_EQ(logic->HoldCell({-1, 0}), nullptr);
    EXPECT_EQ(logic->HoldCell({1, 7}), nullptr);
    EXPECT_EQ(logic->GetHeldCellCount(), 0);

    const kol::RefCounterPtr<Cell> border = logic->HoldCell({0, 1});
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->busy, 1);

    // Holding the same cell twice returns the same cell and counts twice: 1 border hold + 2 = 3.
    const kol::RefCounterPtr<Cell> first = logic->HoldCell({2, 2});
    const kol::RefCounterPtr<Cell> second = logic->HoldCell({2, 2});
    EXPECT_EQ(first, second);
    EXPECT_EQ(logic->GetHeldCellCount(), 3);
    logic->ReleaseCell(first.Get());
    // One hold remains, so (2, 2) still cannot move.
    EXPECT_FALSE(logic->IsMovableAt({2, 2}));
    logic->ReleaseCell(second.Get());
    EXPECT_TRUE(logic->IsMovableAt({2, 2}));
    // A null release is ignored; the border hold is what remains.
    logic->ReleaseCell(nullptr);
    EXPECT_EQ(logic->GetHeldCellCount(), 1);
    EXPECT_EQ(sink.events, Events{});
}

TEST_F(MatchLogicTest, PendingJokerAppearsAtTheFirstReleaseOfItsEmptyCell) {
    Build("board_6x6.xml", kPlainBoard);
    struct Case {
        CellPosition position;
        std::vector<CellFlag> flags;
        SymbolCode symbol;
        SymbolCode expected;
        uint8_t flagsAfter;
    };
    // A pending flag on an empty cell becomes its joker, clearing that flag and Matched. With both
    // flags JokerM4 wins and the JokerM5 flag stays, and a non-empty cell keeps its symbol and
    // flag.
    const Case cases[] = {
        {{1, 2}, {CellFlag::PendingJokerM4, CellFlag::Matched}, Symbol::Empty, Symbol::JokerM4, 0},
        {{2, 2}, {CellFlag::PendingJokerM5}, Symbol::Empty, Symbol::JokerM5, 0},
        {{3, 2},
         {CellFlag::PendingJokerM4, CellFlag::PendingJokerM5},
         Symbol::Empty,
         Symbol::JokerM4,
         static_cast<uint8_t>(CellFlag::PendingJokerM5)},
        {{4, 2}, {CellFlag::PendingJokerM4}, 102, 102, static_cast<uint8_t>(CellFlag::PendingJokerM4)},
        {{5, 2}, {}, Symbol::Empty, Symbol::Empty, 0},
    };
    for (const Case& c : cases) {
        Cell* cell = field->GetCell(c.position);
        cell->symbol = c.symbol;
        for (CellFlag flag : c.flags) {
            cell->SetFlag(flag);
        }
        // With two holds, the joker must appear on the first release while one hold still remains,
        // and the second release must send nothing more.
        const kol::RefCounterPtr<Cell> first = logic->HoldCell(c.position);
        const kol::RefCounterPtr<Cell> second = logic->HoldCell(c.position);
        sink.events.clear();
        logic->ReleaseCell(first.Get());
        EXPECT_EQ(cell->symbol, c.expected) << c.position.ToString();
        EXPECT_EQ(cell->flags, c.flagsAfter) << c.position.ToString();
        const Events appeared =
            c.expected != c.symbol ? Events{"SymbolAppeared " + c.position.ToString()} : Events{};
        EXPECT_EQ(sink.events, appeared) << c.position.ToString();
        logic->ReleaseCell(second.Get());
        EXPECT_EQ(sink.events, appeared) << c.position.ToString();
    }
    EXPECT_EQ(logic->GetHeldCellCount(), 0);
}

TEST_F(MatchLogicTest, HoldAllCellsHoldsBorderCellsTooAndPlacesNoJokerOnRelease) {
    Build("board_6x6.xml", kPlainBoard);
    // Counts every position that has a cell, border cells included, to compare with the held
    // count.
    int32_t cells = 0;
    for (int32_t y = 0; y < field->GetHeight(); ++y) {
        for (int32_t x = 0; x < field->GetWidth(); ++x) {
            cells += field->GetCell({x, y}) != nullptr ? 1 : 0;
        }
    }
    Cell* empty = field->GetCell({2, 2});
    empty->symbol = Symbol::Empty;
    empty->SetFlag(CellFlag::PendingJokerM4);

    // Every cell is held, so any swap is refused.
    logic->HoldAllCells();
    EXPECT_EQ(logic->GetHeldCellCount(), cells);
    EXPECT_EQ(field->GetCell({0, 0})->busy, 1);
    EXPECT_TRUE(logic->TrySwap({1, 1}, {2, 1}));
    EXPECT_EQ(sink.events, Events{"SwapRefused (1, 1)>(2, 1)"});

    // Releasing everything clears all holds but, unlike ReleaseCell, leaves the pending JokerM4
    // flag on the empty (2, 2) without placing the joker.
    logic->ReleaseAllCells();
    EXPECT_EQ(logic->GetHeldCellCount(), 0);
    EXPECT_EQ(field->GetCell({0, 0})->busy, 0);
    EXPECT_EQ(empty->symbol, Symbol::Empty);
    EXPECT_TRUE(empty->HasFlag(CellFlag::PendingJokerM4));
}

}  // namespace
}  // namespace Ombrion
