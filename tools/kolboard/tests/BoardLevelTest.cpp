/*
 * Tests ReadBoardLevel, which turns a level's file into a Field and throws a message naming the
 * file when it cannot. A recipe, with its Tiles and Marks grids, must give the same board as the
 * game's level file written for it. The file name alone decides whether the board is the
 * minigame's. Each test writes its content into the fixture's temporary folder and compares boards
 * through DescribeBoard's slot-by-slot text.
 */
#include "tools/kolboard/BoardLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/base/testing/FileContent.h"
#include "engine/core/base/testing/TemporaryFolder.h"
#include "engine/core/base/testing/ThrownMessage.h"
#include "game/rules/CellTest.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

// What a board holds, slot by slot: "#" for a hole, else generator, tile
// layers, chains and the symbol of the cell (building stones have one).
std::string DescribeBoard(const Field& field) {
    // The header gives the size and the minigame flag, then one text line per row; the 3 x 3 board
    // of kLevelFile starts "3x3:" followed by three rows of three slots.
    std::string text = std::to_string(field.GetWidth()) + "x" + std::to_string(field.GetHeight()) +
                       (field.IsMinigame() ? " minigame" : "") + ":";
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        text += "\n";
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            const Cell* cell = field.GetCell({x, y});
            // A slot with no cell reads as a hole.
            if (cell == nullptr) {
                text += " #";
                continue;
            }
            // A generator with no tile and no chain shows as "g0/0/" followed by its symbol, so
            // generators, tiles and chains all take part in the comparison.
            text += " " + std::string(cell->generator ? "g" : "") + std::to_string(cell->tile) + "/" +
                    std::to_string(cell->lock) + "/" + std::to_string(cell->symbol);
        }
    }
    return text;
}

// Gives each test a fresh folder, so the names written by one test never meet those of another.
class BoardLevelFiles : public ::testing::Test {
protected:
    // Returns the full path, because ReadBoardLevel needs the file's name as well as its content.
    std::string Write(const std::string& name, const std::string& content) const {
        const std::string path = folder_.File(name);
        kol::testing::WriteFileText(path, content);
        return path;
    }

    kol::testing::TemporaryFolder folder_;
};

// The G marks fall on the two GENERATOR cells of the level file's first row, and the '#' falls on
// its missing x 2 cell. The second row carries the chain 'c' and the tile digits.
constexpr const char* kRecipe =
    "<Level><Tiles>\n"
    "    .#.\n"
    "    12.\n"
    "</Tiles><Marks>\n"
    "    G.G\n"
    "    cB.\n"
    "</Marks></Level>\n";

// The level file kollevels writes for kRecipe, with a free row under the board.
constexpr const char* kLevelFile =
    "<Level>\n"
    "    <Field field_width=\"3\" field_height=\"3\">\n"
    "        <Cell x=\"1\" y=\"1\" type=\"GENERATOR\"/>\n"
    "        <Cell x=\"3\" y=\"1\" type=\"GENERATOR\"/>\n"
    "        <Cell x=\"1\" y=\"2\" lock=\"1\"><Group tile=\"2\"/></Cell>\n"
    "        <Cell x=\"2\" y=\"2\"><Group tile=\"3\"/></Cell>\n"
    "        <Cell x=\"3\" y=\"2\"/>\n"
    "    </Field>\n"
    "    <Balls><Entry x=\"2\" y=\"2\"><Ball graph_type=\"3000\"/></Entry></Balls>\n"
    "</Level>\n";

// The level file's Group tile="3" and the recipe's digit 2 must both read as tile 2 at {2, 2},
// since the two descriptions are equal.
TEST_F(BoardLevelFiles, ARecipeGivesTheBoardOfTheLevelFileWrittenForIt) {
    const kol::RefCounterPtr<Field> fromRecipe = ReadBoardLevel(Write("01_test.xml", kRecipe));
    const kol::RefCounterPtr<Field> fromLevelFile = ReadBoardLevel(Write("Level_001.xml", kLevelFile));
    EXPECT_EQ(DescribeBoard(*fromRecipe), DescribeBoard(*fromLevelFile));
    EXPECT_EQ(testing::Picture(*fromRecipe), (std::vector<std::string>{".#.", ".o.", "###"}));
    EXPECT_EQ(fromRecipe->GetCell({1, 2})->lock, 1);
    EXPECT_EQ(fromRecipe->GetCell({2, 2})->tile, 2);
    EXPECT_FALSE(fromRecipe->IsMinigame());
}

// Only the exact name counts: "minigame_2.xml" holds the same recipe but is an ordinary board.
TEST_F(BoardLevelFiles, TheRecipeNamedMinigameIsTheMinigamesBoard) {
    EXPECT_TRUE(ReadBoardLevel(Write("minigame.xml", kRecipe))->IsMinigame());
    EXPECT_FALSE(ReadBoardLevel(Write("minigame_2.xml", kRecipe))->IsMinigame());
}

// Every shipped recipe must contain a tile, and only minigame.xml may read as the minigame.
TEST_F(BoardLevelFiles, EveryShippedRecipeIsReadAsTheGameReadsItsLevelFile) {
    for (const std::string name : {"01_first_tiles.xml", "22_double_chains.xml", "minigame.xml"}) {
        const std::string path = std::string(KOL_LEVEL_RECIPES) + "/" + name;
        const kol::RefCounterPtr<Field> board = ReadBoardLevel(path);
        EXPECT_NE(board->FindFirstCell(CellTestTile()), nullptr) << name;
        EXPECT_EQ(board->IsMinigame(), name == "minigame.xml") << name;
    }
}

// In one test content is a file's text; in the other it is the path handed to ReadBoardLevel.
struct RefusedCase {
    const char* what;
    std::string content;
    // What the message says besides the path.
    std::string problem;
};

TEST_F(BoardLevelFiles, AFileThatIsNoPlayableLevelIsRefusedNamingItAndTheProblem) {
    // A case with no problem text checks only that the message names the path.
    const RefusedCase cases[] = {
        {"not XML", "<Level><Tiles>", ""},
        {"another document", "<Field field_width=\"3\" field_height=\"2\"/>", "not \"Level\""},
        {"neither form", "<Level><Cells/></Level>", "neither \"Tiles\""},
        {"a recipe that breaks a rule", "<Level><Tiles>..\n...</Tiles></Level>", "element \"Tiles\""},
        {"a level file too large for the grid",
         "<Level><Field field_width=\"99\" field_height=\"2\"/></Level>", "WidthOrHeight"},
        {"no cell", "<Level><Field field_width=\"3\" field_height=\"2\"/></Level>", "no cell to play on"},
        {"bytes that are not UTF-8", "<Level><Tiles>\xff</Tiles></Level>", ""},
    };
    // Every case writes to the same name, level.xml.
    for (const RefusedCase& c : cases) {
        const std::string path = Write("level.xml", c.content);
        const std::string message = kol::testing::ThrownMessage([&] { ReadBoardLevel(path); });
        EXPECT_NE(message.find(path), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
    }
}

// Each case passes a path, not content, so the refusal must come before any parsing.
TEST_F(BoardLevelFiles, WhatIsNoFileOfALevelsSizeIsNeverRead) {
    // The large file is spaces, one byte over kMaxBoardLevelBytes, so only its size can refuse it.
    const RefusedCase cases[] = {
        {"a missing file", folder_.File("missing.xml"), "no such file"},
        {"a folder", folder_.Path().string(), "not a file"},
        {"a device", "/dev/zero", "not a file"},
        {"a file too large", Write("large.xml", std::string(kMaxBoardLevelBytes + 1, ' ')), "larger than"},
    };
    for (const RefusedCase& c : cases) {
        const std::string message = kol::testing::ThrownMessage([&] { ReadBoardLevel(c.content); });
        // rfind at position 0 tests that the message begins with the path and ": ".
        EXPECT_EQ(message.rfind(c.content + ": ", 0), 0u) << c.what << ": " << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << c.what << ": " << message;
    }
}

}  // namespace
}  // namespace Ombrion
