/*
 * Tests that ReadLevelRecipe reads a recipe's "Tiles" and "Marks" drawings and that the written
 * level gives the game the same board. Every case takes the round trip: the text is parsed as
 * "test.xml", written with WriteLevelFile and loaded with Field::FromLevel. ExpectBoard then
 * compares each slot, margins included, with two pictures. Refused recipes are checked by their
 * full message, which names the file, the element and, where there is one, the row and column. The
 * last test checks the size limit against the game's grid.
 */
#include "tools/kollevels/LevelRecipeReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/ThrownMessage.h"
#include "game/rules/Field.h"
#include "tools/kollevels/tests/LevelRecipeRoundTrip.h"

namespace kol::impl {
namespace {

using testing::LoadWrittenBoard;
using testing::ParseRecipe;

// What one slot of the game's board must hold, drawn like a recipe: "#" no
// real cell, otherwise the tile layers ("." none), and in the second picture
// "G" a generator, "c"/"C" one or two chains, "B" a building stone.
struct ExpectedBoard {
    // One string per row, top row first; every row must be as wide as the first.
    std::vector<std::string> tiles;
    // Same size as tiles; cells with no mark are ".".
    std::vector<std::string> marks;
};

// Compares every slot of the board, the margins and the free row under the
// playing area too, with the pictures of the playing area, which starts at
// x = 1, y = 1.
void ExpectBoard(const Ombrion::Field& board, const ExpectedBoard& expected) {
    // The width is taken from the first row, so an empty picture or rows of other widths would
    // make the comparison wrong.
    const int32_t width = static_cast<int32_t>(expected.tiles.front().size());
    const int32_t height = static_cast<int32_t>(expected.tiles.size());
    // One margin column on each side and a row above and below: a 3 x 2 picture gives a 5 x 4
    // board.
    ASSERT_EQ(board.GetWidth(), width + 2);
    ASSERT_EQ(board.GetHeight(), height + 2);
    for (int32_t y = 0; y < board.GetHeight(); ++y) {
        for (int32_t x = 0; x < board.GetWidth(); ++x) {
            SCOPED_TRACE("x " + std::to_string(x) + ", y " + std::to_string(y));
            const Ombrion::Cell* cell = board.GetCell({x, y});
            // Board slot (x, y) inside the playing area is picture entry [y - 1][x - 1]; every
            // other slot is checked as a hole with no mark.
            const bool inside = x >= 1 && x <= width && y >= 1 && y <= height;
            const char tile = inside ? expected.tiles[y - 1][x - 1] : '#';
            const char mark = inside ? expected.marks[y - 1][x - 1] : '.';
            if (tile == '#') {
                // A hole may be absent from the board or be a cell that is not real; both count.
                EXPECT_TRUE(cell == nullptr || !cell->IsReal());
                continue;
            }
            // ASSERT ends this case on a missing cell so that the lines below never read through
            // null.
            ASSERT_NE(cell, nullptr);
            EXPECT_TRUE(cell->IsReal());
            // A digit gives that many tile layers, '3' - '0' = 3; "." gives 0.
            EXPECT_EQ(cell->tile, tile == '.' ? 0 : tile - '0');
            EXPECT_EQ(cell->generator, mark == 'G');
            EXPECT_EQ(cell->lock, mark == 'c' ? 1 : mark == 'C' ? 2 : 0);
            EXPECT_EQ(cell->symbol, mark == 'B' ? Ombrion::Symbol::BuildingStone : Ombrion::Symbol::Empty);
        }
    }
}

// With no "G" drawn, every real cell of the top row becomes a generator; once any "G" is drawn,
// only the marked cells are generators.
TEST(LevelRecipe, EveryFeatureReachesTheGamesBoard) {
    const struct {
        const char* what;
        std::string recipe;
        ExpectedBoard expected;
    } cases[] = {
        {"a plain board generates along its top row",
         "<Level><Tiles>...\n...</Tiles></Level>",
         {{"...", "..."}, {"GGG", "..."}}},
        {"tile layers 1 to 9 and holes",
         "<Level><Tiles>\n  .123#\n  45678\n  9#...\n</Tiles></Level>",
         {{".123#", "45678", "9#..."}, {"GGGG.", ".....", "....."}}},
        {"a hole in the top row gets no generator",
         "<Level><Tiles>#.#\n...</Tiles></Level>",
         {{"#.#", "..."}, {".G.", "..."}}},
        {"chains, building stones and marked generators",
         "<Level><Tiles>#...#\n.1.2.\n.....</Tiles><Marks>.G.G.\nG.c.C\n.B...</Marks></Level>",
         {{"#...#", ".1.2.", "....."}, {".G.G.", "G.c.C", ".B..."}}},
        {"marks without a generator keep the top row's",
         "<Level><Tiles>...\n2..</Tiles><Marks>..B\nC..</Marks></Level>",
         {{"...", "2.."}, {"GGB", "C.."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectBoard(*LoadWrittenBoard(ParseRecipe(c.recipe)), c.expected);
    }
}

TEST(LevelRecipe, OnlyTheMinigameBoardCarriesTheMinigameState) {
    const std::string recipe = "<Level><Tiles>...\n...</Tiles></Level>";
    // The minigame state comes only from the reader's flag; the recipe itself may not set it,
    // since an attribute on "Level" is refused.
    EXPECT_TRUE(LoadWrittenBoard(ParseRecipe(recipe, true))->IsMinigame());
    EXPECT_FALSE(LoadWrittenBoard(ParseRecipe(recipe, false))->IsMinigame());
}

TEST(LevelRecipe, ABadRecipeIsRefusedNamingFileElementAndPlace) {
    const struct {
        const char* what;
        std::string recipe;
        std::string expected;
    } cases[] = {
        {"another root", "<Board><Tiles>.</Tiles></Board>",
         "test.xml: the root element is \"Board\", not \"Level\"."},
        {"no tiles", "<Level><Marks>G</Marks></Level>",
         "test.xml: element \"Level\": the board's \"Tiles\" are missing."},
        {"an unknown element", "<Level><Tiles>.</Tiles><Jokers>.</Jokers></Level>",
         "test.xml: element \"Jokers\": is unknown; a level holds \"Tiles\" and \"Marks\"."},
        {"an attribute of the level", "<Level minigame=\"1\"><Tiles>.</Tiles></Level>",
         "test.xml: element \"Level\": takes no attributes."},
        {"an attribute of a drawing", "<Level><Tiles width=\"3\">.</Tiles></Level>",
         "test.xml: element \"Tiles\": takes no attributes."},
        {"tiles twice", "<Level><Tiles>.</Tiles><Tiles>.</Tiles></Level>",
         "test.xml: element \"Tiles\": appears twice."},
        {"an empty drawing", "<Level><Tiles>  </Tiles></Level>",
         "test.xml: element \"Tiles\": draws no row."},
        {"a short row", "<Level><Tiles>...\n..\n...</Tiles></Level>",
         "test.xml: element \"Tiles\": row 2 has 2 columns, the first row 3."},
        {"an unknown tile", "<Level><Tiles>...\n.x.</Tiles></Level>",
         "test.xml: element \"Tiles\": row 2, column 2: \"x\" is none of \"#\", \".\", \"1\" to \"9\"."},
        {"only holes", "<Level><Tiles>##\n##</Tiles></Level>",
         "test.xml: element \"Tiles\": the board has no cell."},
        {"too wide", "<Level><Tiles>" + std::string(99, '.') + "</Tiles></Level>",
         "test.xml: element \"Tiles\": the board is 99 x 1, larger than 98 x 98."},
        {"marks of another height", "<Level><Tiles>..\n..</Tiles><Marks>GG</Marks></Level>",
         "test.xml: element \"Marks\": draws 1 rows, the tiles 2."},
        {"marks of another width", "<Level><Tiles>..\n..</Tiles><Marks>GG\n...</Marks></Level>",
         "test.xml: element \"Marks\": row 2 has 3 columns, the first row 2."},
        {"a mark on a hole", "<Level><Tiles>..\n.#</Tiles><Marks>GG\n.B</Marks></Level>",
         "test.xml: element \"Marks\": row 2, column 2: \"B\" marks a hole."},
        {"an unknown mark", "<Level><Tiles>..\n..</Tiles><Marks>GG\nJ.</Marks></Level>",
         "test.xml: element \"Marks\": row 2, column 1: \"J\" is none of \".\", \"G\", \"c\", \"C\", "
         "\"B\"."},
        // A character beyond ASCII is quoted whole and takes one column.
        {"a letter with an accent", "<Level><Tiles>...\n.\xC3\xA9.</Tiles></Level>",
         "test.xml: element \"Tiles\": row 2, column 2: \"\xC3\xA9\" is none of \"#\", \".\", \"1\" to "
         "\"9\"."},
        {"a row of arrows", "<Level><Tiles>...\n\xE2\x86\x92\xE2\x86\x92\xE2\x86\x92</Tiles></Level>",
         "test.xml: element \"Tiles\": row 2, column 1: \"\xE2\x86\x92\" is none of \"#\", \".\", \"1\" to "
         "\"9\"."},
        {"a mark outside the first plane",
         "<Level><Tiles>..\n..</Tiles><Marks>GG\n.\xF0\x9F\x92\x8E</Marks></Level>",
         "test.xml: element \"Marks\": row 2, column 2: \"\xF0\x9F\x92\x8E\" is none of \".\", \"G\", \"c\", "
         "\"C\", \"B\"."},
        {"marks one character short", "<Level><Tiles>...\n...</Tiles><Marks>GGG\n\xC3\xA9.</Marks></Level>",
         "test.xml: element \"Marks\": row 2 has 2 columns, the first row 3."},
        {"no generator", "<Level><Tiles>#\n.</Tiles></Level>",
         "test.xml: element \"Marks\": the board has no generator: mark one with \"G\" or put a cell in the "
         "top row."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(::kol::testing::ThrownMessage([&] { ParseRecipe(c.recipe); }), c.expected);
    }
}

TEST(LevelRecipe, TheLargestBoardFitsTheGamesGrid) {
    std::string rows;
    // The largest recipe plus the two margin slots each way fills the game's grid exactly.
    for (int32_t row = 0; row < kMaxRecipeHeight; ++row) {
        rows += std::string(kMaxRecipeWidth, '.') + "\n";
    }
    const RefCounterPtr<Ombrion::Field> board =
        LoadWrittenBoard(ParseRecipe("<Level><Tiles>" + rows + "</Tiles></Level>"));
    EXPECT_EQ(board->GetWidth(), Ombrion::Field::kMaxGridSize);
    EXPECT_EQ(board->GetHeight(), Ombrion::Field::kMaxGridSize);
    EXPECT_EQ(
        ::kol::testing::ThrownMessage([&] {
            // One row more, 99 rows, is refused; the size is given as width x height.
            ParseRecipe("<Level><Tiles>" + rows + std::string(kMaxRecipeWidth, '.') + "</Tiles></Level>");
        }),
        "test.xml: element \"Tiles\": the board is 98 x 99, larger than 98 x 98.");
}

}  // namespace
}  // namespace kol::impl
