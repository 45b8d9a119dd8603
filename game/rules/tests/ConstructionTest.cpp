#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/CapturingLogBackend.h"
#include "game/rules/MatchLogic.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

using testing::HasLine;
using testing::HasMove;
using testing::LoadLevelField;
using testing::LoadPlayingField;
using testing::Paint;
using testing::Picture;
using testing::RecordingSink;
using Rows = std::vector<std::string>;

int32_t CountEmptyRealCells(const Field& field) {
    int32_t count = 0;
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            const Cell* cell = field.GetCell({x, y});
            count += cell != nullptr && cell->IsReal() && cell->symbol == Symbol::Empty ? 1 : 0;
        }
    }
    return count;
}

// A board of four symbols on which no swap makes a line: neighbours in a row
// differ by one step of the pattern, in a column by two.
Rows DeadPicture(int32_t width, int32_t height) {
    Rows rows;
    for (int32_t y = 0; y < height; ++y) {
        std::string row;
        for (int32_t x = 0; x < width; ++x) {
            row += static_cast<char>('A' + (x + 2 * y) % 4);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(ConstructionTest, StartingBoardIsFullWithoutLinesAndHasAMove) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        kol::RandomGenerator random(seed);
        const kol::RefCounterPtr<Field> field = LoadPlayingField("cascade_10x10.xml");
        const kol::RefCounterPtr<MatchLogic> logic(
            new MatchLogic(field, true, true, testing::kTestTuning, random));
        EXPECT_TRUE(field->IsPopulated()) << "seed " << seed;
        EXPECT_EQ(CountEmptyRealCells(*field), 0) << "seed " << seed;
        EXPECT_FALSE(HasLine(*field)) << "seed " << seed;
        EXPECT_TRUE(HasMove(*field)) << "seed " << seed;
        for (int32_t y = 0; y < field->GetHeight(); ++y) {
            for (int32_t x = 0; x < field->GetWidth(); ++x) {
                const Cell* cell = field->GetCell({x, y});
                if (cell != nullptr) {
                    EXPECT_EQ(cell->regionMark, 0);
                }
            }
        }
    }
}

TEST(ConstructionTest, DifferentSeedsGiveDifferentBoards) {
    std::vector<Rows> boards;
    for (const uint32_t seed : {5u, 6u, 5u}) {
        kol::RandomGenerator random(seed);
        const kol::RefCounterPtr<Field> field = LoadPlayingField("cascade_10x10.xml");
        const kol::RefCounterPtr<MatchLogic> logic(
            new MatchLogic(field, true, true, testing::kTestTuning, random));
        boards.push_back(Picture(*field));
    }
    EXPECT_NE(boards[0], boards[1]);
    EXPECT_EQ(boards[0], boards[2]);
}

// Nothing can reach a cell below a row of chains: what it held goes, and only
// a building stone stays. Chained cells are filled even though nothing falls into them.
TEST(ConstructionTest, CellsThatNothingCanReachAreCleared) {
    kol::RandomGenerator random(3);
    const kol::RefCounterPtr<Field> field = LoadPlayingField("cascade_6x6.xml");
    Paint(*field, {
                      ".....#",
                      "......",
                      "bcdbcd",
                      "A.....",
                      ".o....",
                      "......",
                  });
    const kol::RefCounterPtr<MatchLogic> logic(
        new MatchLogic(field, true, true, testing::kTestTuning, random));
    const Rows picture = Picture(*field);
    for (size_t row = 0; row < 2; ++row) {
        EXPECT_EQ(picture[row].find('.'), std::string::npos) << picture[row];
    }
    // Chains stay, under whatever symbol the fill left there.
    for (const char cell : picture[2]) {
        EXPECT_TRUE(testing::IsChained(cell)) << picture[2];
    }
    EXPECT_EQ((Rows{picture[3], picture[4], picture[5]}), (Rows{"......", ".o....", "......"}));
}

// A restored board keeps its symbols; only what is wrong with it is mended.
TEST(ConstructionTest, PopulatedBoardLosesItsLinesAndKeepsItsTiles) {
    kol::RandomGenerator random(11);
    const kol::RefCounterPtr<Field> field = LoadPlayingField("cascade_6x6.xml");
    // No line but the one in the second row, and no refill of that row can
    // make a line that reaches another row.
    const Rows picture{
        "BCDBC#", "AAACDB", "CDBDBC", "BCDBCD", "DBCDBC", "CDBCDB",
    };
    Paint(*field, picture);
    field->GetCell({2, 2})->tile = 2;
    field->SetPopulated(true);
    const kol::RefCounterPtr<MatchLogic> logic(
        new MatchLogic(field, true, true, testing::kTestTuning, random));
    const Rows after = Picture(*field);
    EXPECT_FALSE(HasLine(*field));
    EXPECT_EQ(CountEmptyRealCells(*field), 0);
    EXPECT_EQ(field->GetCell({2, 2})->tile, 2);
    for (size_t row = 0; row < picture.size(); ++row) {
        if (row != 1) {
            EXPECT_EQ(after[row], picture[row]);
        }
    }
}

// Building the starting board breaks a dead board without wearing the
// level's tiles and without telling anybody.
TEST(ConstructionTest, DeadStartingBoardIsBrokenSilentlyAndKeepsItsTiles) {
    kol::RandomGenerator random(2);
    const kol::RefCounterPtr<Field> field = LoadPlayingField("cascade_6x6.xml");
    Rows picture = DeadPicture(6, 6);
    picture[0][5] = '#';
    Paint(*field, picture);
    ASSERT_FALSE(HasMove(*field));
    ASSERT_FALSE(HasLine(*field));
    for (int32_t y = 1; y <= 6; ++y) {
        for (int32_t x = 1; x <= 6; ++x) {
            if (Cell* cell = field->GetCell({x, y})) {
                cell->tile = cell->IsReal() ? 1 : cell->tile;
            }
        }
    }
    field->SetPopulated(true);
    const kol::RefCounterPtr<MatchLogic> logic(
        new MatchLogic(field, true, true, testing::kTestTuning, random));
    EXPECT_TRUE(HasMove(*field));
    EXPECT_FALSE(HasLine(*field));
    EXPECT_EQ(field->CountRemainingTiles(), 35);
}

// The silent passes of construction, run again with a sink listening: lines
// go, a dead board is broken and empty cells are filled, and nobody hears of it.
TEST(ConstructionTest, InitialPassesFireNothing) {
    kol::RandomGenerator random(4);
    const kol::RefCounterPtr<Field> field = LoadPlayingField("cascade_6x6.xml");
    const kol::RefCounterPtr<MatchLogic> logic(
        new MatchLogic(field, true, true, testing::kTestTuning, random));
    RecordingSink sink;
    logic->AddSink(&sink);

    Paint(*field, {"AAAoB#", "BCDBCD", "CDBCDB", "BCDBCD", "CDBCDB", "DBCDBC"});
    field->GetCell({1, 1})->tile = 1;
    EXPECT_TRUE(logic->SearchPass(true));
    EXPECT_EQ(Picture(*field)[0], "...oB#");
    EXPECT_EQ(field->GetCell({1, 1})->tile, 1);
    EXPECT_EQ(logic->GetComboCount(), 0);

    Rows dead = DeadPicture(6, 6);
    dead[0][5] = '#';
    Paint(*field, dead);
    EXPECT_TRUE(logic->SearchPass(true));
    EXPECT_EQ(CountEmptyRealCells(*field), 1);
    logic->MarkReachable(false);
    EXPECT_TRUE(logic->PopulateStep());
    EXPECT_EQ(CountEmptyRealCells(*field), 0);
    EXPECT_EQ(sink.events, std::vector<std::string>{});
}

TEST(ConstructionTest, MinigameBoardFillsItsLowestThirdOnlyWhenNotPopulated) {
    struct Case {
        const char* board;
        Rows expected;
    };
    // A grid of height 10 fills rows 8, 7 and 6 (pictures start at row 1);
    // one of height 4 fills row 2 only.
    const Case cases[] = {
        {"minigame_6x9.xml",
         {"......", "......", "......", "......", "......", "XXXXXX", "XXXXXX", "XXXXXX", "......"}},
        {"board_minigame.xml", {"....", "XXXX", "...."}},
    };
    for (const Case& c : cases) {
        kol::RandomGenerator random(9);
        const kol::RefCounterPtr<Field> field = LoadPlayingField(c.board);
        const kol::RefCounterPtr<MatchLogic> logic(
            new MatchLogic(field, true, true, testing::kTestTuning, random));
        Rows filled = Picture(*field);
        for (std::string& row : filled) {
            for (char& cell : row) {
                cell = cell == '.' ? '.' : 'X';
            }
        }
        EXPECT_EQ(filled, c.expected) << c.board;
        EXPECT_FALSE(HasLine(*field)) << c.board;
        EXPECT_TRUE(field->IsPopulated()) << c.board;
    }

    const kol::RefCounterPtr<Field> restored = LoadPlayingField("board_minigame.xml");
    const Rows picture{"AAA.", "B...", "...."};
    Paint(*restored, picture);
    restored->SetPopulated(true);
    const kol::RefCounterPtr<MatchLogic> logic(new MatchLogic(restored, true, true, testing::kTestTuning));
    EXPECT_EQ(Picture(*restored), picture);
}

// A board that can never come to rest: with a single symbol every fill makes
// lines, and on a board of two by two cells no swap can ever make one, so the
// dead board would be struck for ever.
TEST(ConstructionTest, BoardThatNeverComesToRestIsGivenUpWithALoggedError) {
    struct Case {
        const char* board;
        std::vector<SymbolCode> symbols;
        SymbolCode extra;
        const char* logged;
    };
    const Case cases[] = {
        {"cascade_6x6.xml", {100}, 100, "starting board was still changing"},
        {"cascade_2x2.xml", {100, 101, 102, 103}, 300, "no move after 100 strikes in a row"},
    };
    for (const Case& c : cases) {
        kol::testing::CapturingLogBackend log;
        kol::RandomGenerator random(1);
        const kol::RefCounterPtr<Field> field = Field::Clone(*LoadLevelField(c.board), c.symbols, c.extra);
        const kol::RefCounterPtr<MatchLogic> logic(
            new MatchLogic(field, true, true, testing::kTestTuning, random));
        EXPECT_TRUE(field->IsPopulated()) << c.board;
        const std::vector<kol::testing::CapturingLogBackend::Entry> entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u) << c.board;
        EXPECT_EQ(entries[0].severity, kol::LogSeverityError);
        EXPECT_NE(entries[0].message.find(c.logged), std::string::npos) << entries[0].message;
    }
}

// Once a board without any possible move is given up, settling leaves it
// alone instead of striking it again on every call.
TEST(ConstructionTest, BoardGivenUpAsMovelessIsNoLongerStruck) {
    kol::testing::CapturingLogBackend log;
    kol::RandomGenerator random(3);
    const kol::RefCounterPtr<Field> field =
        Field::Clone(*LoadLevelField("cascade_2x2.xml"), {100, 101, 102, 103}, 300);
    const kol::RefCounterPtr<MatchLogic> logic(
        new MatchLogic(field, true, true, testing::kTestTuning, random));
    RecordingSink sink;
    logic->AddSink(&sink);
    const Rows before = Picture(*field);
    ASSERT_EQ(CountEmptyRealCells(*field), 0);

    for (int call = 0; call < 3; ++call) {
        logic->Settle();
    }
    EXPECT_EQ(sink.events, std::vector<std::string>{});
    EXPECT_EQ(Picture(*field), before);
    EXPECT_FALSE(logic->NeedsSettle());
    EXPECT_EQ(log.Entries().size(), 1u);
}

// A level's own board ends its symbol list with the empty code; a draw of it
// writes nothing, so that filling ends.
TEST(ConstructionTest, EmptyCodeInTheSymbolListFillsNothing) {
    kol::RandomGenerator random(8);
    const kol::RefCounterPtr<Field> field =
        Field::FromLevel(*testing::LoadTestDocument("cascade_6x6.xml"), {});
    ASSERT_EQ(field->GetSymbols(), std::vector<SymbolCode>{Symbol::Empty});
    const kol::RefCounterPtr<MatchLogic> logic(
        new MatchLogic(field, true, true, testing::kTestTuning, random));
    EXPECT_EQ(CountEmptyRealCells(*field), 35);
    logic->Settle();
    EXPECT_EQ(CountEmptyRealCells(*field), 35);
    EXPECT_FALSE(logic->NeedsSettle());
}

}  // namespace
}  // namespace Ombrion
