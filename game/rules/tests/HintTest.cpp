/*
 * Checks MatchLogic's hint machinery on a 6 by 6 board. ScoreMatch scores a MatchList,
 * WouldMatchAfterSwap tries a swap and restores the board, FindPossibleMove picks the best swap,
 * and FindSettledMatches lists the lines already on the board. HintTest reloads and repaints the
 * board for each case. RandomBoardTest compares the hint and the board search with simple
 * reference loops over many seeded random boards, and holds cells through refs it keeps.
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
using Rows = std::vector<std::string>;

class HintTest : public ::testing::Test {
protected:
    // Reloads the board each time so that tiles, locks and holds from an earlier case do not carry
    // over; the logic is built before Paint.
    void Build(const Rows& picture) {
        field = LoadPlayingField("board_6x6.xml");
        logic = kol::MakeRef<MatchLogic>(field, true, true, testing::kTestTuning);
        Paint(*field, picture);
    }

    kol::RefCounterPtr<Field> field;
    kol::RefCounterPtr<MatchLogic> logic;
};

TEST_F(HintTest, ScoreCountsChainsAndTilesOfDistinctCellsNotLength) {
    // A lower-case letter is the same symbol under a chain.
    Build({"aAAA.#", "A.....", "A.....", "......", "......", "......"});
    field->GetCell({1, 1})->tile = 2;
    field->GetCell({2, 1})->tile = 1;
    MatchList matches(*field);
    EXPECT_EQ(logic->ScoreMatch(matches), 0);
    matches.AddLine({2, 1}, {4, 1}, false);
    EXPECT_EQ(logic->ScoreMatch(matches), 1 + 2);
    // The new line overlaps the first at (2,1)–(4,1), and shared cells count once, so only the
    // added cells (1,1), (1,2) and (1,3) with their chain and tile change the score.
    matches.AddLine({1, 1}, {4, 1}, false);
    matches.AddLine({1, 1}, {1, 3}, false);
    EXPECT_EQ(logic->ScoreMatch(matches), 1 + 10 + 4 + 2);
}

TEST_F(HintTest, TrialSwapCountsTheCellsOfItsLinesAndLeavesTheBoard) {
    const Rows picture{"AABA.#", "..A...", "......", "......", "......", "......"};
    Build(picture);
    Cell* b = field->GetCell({4, 1});
    b->SetFlag(CellFlag::Matched);
    MatchList matches(*field);
    // Swapping B at (3,1) with A at (4,1) gives AAA over x = 1 to 3: three cells.
    EXPECT_EQ(logic->WouldMatchAfterSwap({3, 1}, {4, 1}, matches), 3);
    EXPECT_EQ(Describe(matches), "(1, 1)-(3, 1):100");
    // After the trial, the painting is unchanged and the Matched flag set beforehand is cleared.
    EXPECT_EQ(testing::Picture(*field), picture);
    EXPECT_FALSE(b->HasFlag(CellFlag::Matched));

    MatchList longer(*field);
    // Bringing the A from (3,2) up fills row 1 with AAAA: four cells.
    EXPECT_EQ(logic->WouldMatchAfterSwap({3, 1}, {3, 2}, longer), 4);
    EXPECT_EQ(Describe(longer), "(1, 1)-(4, 1):100");
    MatchList none(*field);
    // (6,1) is a border cell, so the swap makes no line.
    EXPECT_EQ(logic->WouldMatchAfterSwap({3, 1}, {6, 1}, none), 0);
}

TEST_F(HintTest, HintPrefersChainsAndTilesThenTheLaterMove) {
    struct Case {
        const char* name;
        Rows picture;
        CellPosition tile;
        CellPositionPair expected;
    };
    // In the last case, both (3,5)–(4,5) and (3,5)–(3,6) complete CCC. The lower swap is tried
    // after the right one and wins the tie.
    const Case cases[] = {
        {"equal scores: the later move", {"AABA.#", "......", "......", "CCDC.."}, {0, 0}, {{3, 4}, {4, 4}}},
        {"a chain beats a later plain move",
         {"aABA.#", "......", "......", "CCDC.."},
         {0, 0},
         {{3, 1}, {4, 1}}},
        {"a tile beats a later plain move",
         {"AABA.#", "......", "......", "CCDC.."},
         {1, 1},
         {{3, 1}, {4, 1}}},
        {"the lower neighbour after the right one",
         {".....#", "......", "......", "......", "CCDC..", "..C..."},
         {0, 0},
         {{3, 5}, {3, 6}}},
    };
    for (const Case& c : cases) {
        Build(c.picture);
        field->GetCell(c.tile)->tile = 1;
        CellPosition from{-1, -1};
        CellPosition to{-1, -1};
        EXPECT_TRUE(logic->FindPossibleMove(from, to)) << c.name;
        EXPECT_EQ(from, c.expected.from) << c.name;
        EXPECT_EQ(to, c.expected.to) << c.name;
    }
}

TEST_F(HintTest, NoHintMovesAChainedHeldOrEmptyCellOrOnlyJokers) {
    struct Case {
        const char* name;
        Rows picture;
        CellPosition held;
    };
    const Case cases[] = {
        {"chained", {"AAbA.#"}, {0, 0}},
        {"empty", {"AA.A.#"}, {0, 0}},
        {"held", {"AABA.#"}, {3, 1}},
        {"jokers", {"JJKJ.#", "KJ....", "J....."}, {0, 0}},
    };
    for (const Case& c : cases) {
        Build(c.picture);
        // The ref keeps the cell held until it goes out of scope at the end of the iteration.
        const kol::RefCounterPtr<Cell> held = logic->HoldCell(c.held);
        CellPosition from{-1, -1};
        CellPosition to{-1, -1};
        EXPECT_FALSE(logic->FindPossibleMove(from, to)) << c.name;
        EXPECT_EQ(from, (CellPosition{-1, -1})) << c.name;
    }
}

// Random boards of every kind of cell: the hint agrees with trying every
// swap through WouldMatchAfterSwap and ScoreMatch, and the whole-board
// search with a scan of FindLineThrough over every row and column.
class RandomBoardTest : public HintTest {
protected:
    // Paints only real cells; the refs from HoldCell go into held so those cells stay held until
    // held is cleared.
    void PaintRandomBoard(kol::RandomGenerator& random, bool holds) {
        // Sixteen picks: two each of A to E and of '.', one each of J, K, S and o. The modulo 16
        // never selects the terminating null.
        const char kinds[] = "AABBCCDDEEJKSo..";
        const kol::RefCounterPtr<Cell> none;
        for (int32_t y = 1; y <= 6; ++y) {
            for (int32_t x = 1; x <= 6; ++x) {
                Cell* cell = field->GetCell({x, y});
                if (cell == nullptr || !cell->IsReal()) {
                    continue;
                }
                cell->symbol = testing::SymbolOf(kinds[random.Next() % 16]);
                // About one cell in eight gets a lock of 1 or 2.
                cell->lock = random.Next() % 8 == 0 ? 1 + random.Next() % 2 : 0;
                // Tile layers are 0, 1 or 2.
                cell->tile = random.Next() % 3;
                if (holds && random.Next() % 12 == 0) {
                    held.push_back(logic->HoldCell({x, y}));
                }
            }
        }
    }

    // Trial swap, then score; the board is left as it was.
    int32_t ReferenceScore(const CellPosition& a, const CellPosition& b) {
        MatchList matches(*field);
        logic->WouldMatchAfterSwap(a, b, matches);
        return logic->ScoreMatch(matches);
    }

    // Tries each movable cell with its right and then its lower neighbour. Using >= lets a later
    // equal score replace the best, the tie rule the hint is expected to follow. from and to are
    // left untouched when no swap scores.
    bool ReferenceMove(CellPosition& from, CellPosition& to) {
        int32_t best = 0;
        for (int32_t y = 0; y < field->GetHeight(); ++y) {
            for (int32_t x = 0; x < field->GetWidth(); ++x) {
                if (!logic->IsMovableAt({x, y})) {
                    continue;
                }
                for (const CellPosition& step : {CellPosition{1, 0}, CellPosition{0, 1}}) {
                    const CellPosition other = CellPosition{x, y} + step;
                    if (!logic->IsMovableAt(other)) {
                        continue;
                    }
                    const int32_t score = ReferenceScore({x, y}, other);
                    // A zero score never counts, so best stays 0 and the result is false when no
                    // swap forms a line.
                    if (score != 0 && score >= best) {
                        best = score;
                        from = {x, y};
                        to = other;
                    }
                }
            }
        }
        return best > 0;
    }

    std::string ReferenceSearch() {
        MatchList matches(*field);
        for (int32_t y = 0; y < field->GetHeight(); ++y) {
            for (int32_t x = 0; x < field->GetWidth();) {
                // FindLineThrough returns how far to advance, so x jumps past a found line. The
                // loop ends only if each call advances by at least one.
                x += logic->FindLineThrough({x, y}, {1, 0}, matches);
            }
        }
        for (int32_t x = 0; x < field->GetWidth(); ++x) {
            for (int32_t y = 0; y < field->GetHeight();) {
                // Columns are scanned after rows, so the Describe text matches only if
                // FindSettledMatches lists lines in the same order.
                y += logic->FindLineThrough({x, y}, {0, 1}, matches);
            }
        }
        return Describe(matches);
    }

    std::vector<kol::RefCounterPtr<Cell>> held;
};

TEST_F(RandomBoardTest, HintAgreesWithTryingEverySwap) {
    // Fixed seeds make every board reproducible by its number.
    kol::RandomGenerator random(17);
    int32_t boardsWithMoves = 0;
    for (int board = 0; board < 300; ++board) {
        Build({});
        // Drops the previous board's holds before new ones are taken.
        held.clear();
        PaintRandomBoard(random, true);
        CellPosition expectedFrom{-1, -1};
        CellPosition expectedTo{-1, -1};
        const bool expected = ReferenceMove(expectedFrom, expectedTo);
        CellPosition from{-1, -1};
        CellPosition to{-1, -1};
        ASSERT_EQ(logic->FindPossibleMove(from, to), expected) << "board " << board;
        EXPECT_EQ(from, expectedFrom) << "board " << board;
        EXPECT_EQ(to, expectedTo) << "board " << board;
        boardsWithMoves += expected ? 1 : 0;
    }
    // At least 100 of the 300 boards must have a move, so the comparison is not made mostly on
    // boards without one.
    EXPECT_GT(boardsWithMoves, 100);
}

TEST_F(RandomBoardTest, BoardSearchAgreesWithAScanOfEveryCell) {
    kol::RandomGenerator random(23);
    int32_t boardsWithLines = 0;
    for (int board = 0; board < 300; ++board) {
        Build({});
        // No holds here; locks and tiles still vary.
        PaintRandomBoard(random, false);
        const std::string expected = ReferenceSearch();
        MatchList matches(*field);
        logic->FindSettledMatches(matches);
        ASSERT_EQ(Describe(matches), expected) << "board " << board;
        boardsWithLines += expected.empty() ? 0 : 1;
    }
    // As above, most of the comparison must run on boards that have lines.
    EXPECT_GT(boardsWithLines, 100);
}

}  // namespace
}  // namespace Ombrion
