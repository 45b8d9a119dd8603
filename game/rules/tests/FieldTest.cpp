/*
 * Checks how Field builds a board from level XML and how its helpers use the result. Loading is
 * expected to add border cells around real cells, recording a direction mask as a negative tile,
 * and to leave holes as slots with no cell. The loader reads cell attributes, bounds layers and
 * locks, and rejects bad sizes. Clone copies a board with a new symbol list, and lookups stay
 * inside the grid. Further tests cover the generators' reach, the generation delay and the
 * CellTest predicates. SlotTiles flattens a board into a position-to-tile map for comparison, and
 * DrawLevelField writes XML from a text picture. The last tests check the contour ContouredField
 * draws around real cells.
 */
#include "game/rules/Field.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Random.h"
#include "engine/core/io/testing/ParseXml.h"
#include "game/rules/CellTest.h"
#include "game/rules/ContouredField.h"
#include "game/rules/testing/BoardFixture.h"

namespace Ombrion {
namespace {

using testing::LoadLevelField;
using testing::LoadPlayingField;
using testing::LoadTestDocument;
using testing::Paint;

// Every slot of the grid: the tile value of its cell, or "hole".
std::map<CellPosition, int32_t> SlotTiles(const Field& field) {
    // Slots where GetCell returns null, the holes, get no entry, so two maps compare equal only if
    // their holes are in the same places.
    std::map<CellPosition, int32_t> tiles;
    for (int32_t y = 0; y < field.GetHeight(); ++y) {
        for (int32_t x = 0; x < field.GetWidth(); ++x) {
            if (const Cell* cell = field.GetCell({x, y})) {
                tiles[{x, y}] = cell->tile;
            }
        }
    }
    return tiles;
}

TEST(FieldTest, LevelOfSevenByNineGetsMarginColumnsAndARowOfBorderCells) {
    const kol::RefCounterPtr<Field> field = LoadLevelField("level_7x9.xml");
    // Seven level columns plus one margin column on each side give 9.
    EXPECT_EQ(field->GetWidth(), 9);
    // Nine level rows plus one border row at y = 0 give 10, with no extra row below.
    EXPECT_EQ(field->GetHeight(), 10);
    EXPECT_FALSE(field->IsPopulated());
    EXPECT_FALSE(field->IsMinigame());
    EXPECT_EQ(field->GetSymbols(), std::vector<SymbolCode>{Symbol::Empty});

    std::map<CellPosition, int32_t> expected;
    for (int32_t y = 1; y <= 9; ++y) {
        for (int32_t x = 1; x <= 7; ++x) {
            expected[{x, y}] = 0;
        }
        // A border cell's mask names the side its real neighbour is on: x = 0 has real cells to
        // its right, and x = 8 has them to its left.
        expected[{0, y}] = -Cell::BorderRight;
        expected[{8, y}] = -Cell::BorderLeft;
    }
    for (int32_t x = 1; x <= 7; ++x) {
        expected[{x, 0}] = -Cell::BorderLower;
    }
    // Corner border cells touch the real area only diagonally, so their masks name a diagonal.
    expected[{0, 0}] = -Cell::BorderLowerRight;
    expected[{8, 0}] = -Cell::BorderLowerLeft;
    EXPECT_EQ(SlotTiles(*field), expected);
    for (int32_t x = 1; x <= 7; ++x) {
        // Only the top real row, y = 1, holds generators in this level.
        EXPECT_TRUE(field->GetCell({x, 1})->generator);
        EXPECT_FALSE(field->GetCell({x, 2})->generator);
    }
}

// The real cell at (2,2) is ringed by eight border cells. Larger y counts as lower: (1,1) gets
// LowerRight and (1,3) gets UpperRight.
TEST(FieldTest, LoneRealCellIsSurroundedByEightBorderCells) {
    const kol::RefCounterPtr<Field> field = LoadLevelField("level_lone_cell.xml");
    const std::map<CellPosition, int32_t> expected{
        {{1, 1}, -Cell::BorderLowerRight},
        {{2, 1}, -Cell::BorderLower},
        {{3, 1}, -Cell::BorderLowerLeft},
        {{1, 2}, -Cell::BorderRight},
        {{2, 2}, 0},
        {{3, 2}, -Cell::BorderLeft},
        {{1, 3}, -Cell::BorderUpperRight},
        {{2, 3}, -Cell::BorderUpper},
        {{3, 3}, -Cell::BorderUpperLeft},
    };
    EXPECT_EQ(SlotTiles(*field), expected);
}

// A diagonal neighbour counts only when neither straight neighbour beside it
// is real; border cells never count as neighbours; the grid's edge cuts the border off.
TEST(FieldTest, BorderMasksOfCornersAndInnerCorners) {
    // At (3,1), the real cells (4,1) and (3,2) give Right | Lower, and the diagonal (4,2) adds
    // nothing. At (2,1), both straight neighbours are border cells, so the diagonal (3,2) gives
    // LowerRight. The real cell at (0,0) gets no border on the sides beyond the grid.
    const kol::RefCounterPtr<Field> field = LoadLevelField("level_corner.xml");
    const std::map<CellPosition, int32_t> expected{
        {{0, 0}, 0},
        {{1, 0}, -Cell::BorderLeft},
        {{0, 1}, -Cell::BorderUpper},
        {{1, 1}, -Cell::BorderUpperLeft},
        {{3, 0}, -Cell::BorderLowerRight},
        {{4, 0}, -Cell::BorderLower},
        {{5, 0}, -Cell::BorderLowerLeft},
        {{2, 1}, -Cell::BorderLowerRight},
        {{3, 1}, -(Cell::BorderRight | Cell::BorderLower)},
        {{4, 1}, 0},
        {{5, 1}, -Cell::BorderLeft},
        {{2, 2}, -Cell::BorderRight},
        {{3, 2}, 0},
        {{4, 2}, 0},
        {{5, 2}, -Cell::BorderLeft},
        {{2, 3}, -Cell::BorderUpperRight},
        {{3, 3}, -Cell::BorderUpper},
        {{4, 3}, -Cell::BorderUpper},
        {{5, 3}, -Cell::BorderUpperLeft},
    };
    EXPECT_EQ(SlotTiles(*field), expected);
}

TEST(FieldTest, LevelCellsReadTheirAttributesGroupsAndBallsEntries) {
    const kol::RefCounterPtr<Field> field =
        Field::FromLevel(*LoadTestDocument("level_cells.xml"), {100, 101});
    EXPECT_EQ(field->GetWidth(), 6);
    EXPECT_EQ(field->GetHeight(), 3);
    EXPECT_TRUE(field->IsMinigame());
    // The codes passed in come back in order, followed by a trailing 0.
    EXPECT_EQ(field->GetSymbols(), (std::vector<SymbolCode>{100, 101, 0}));
    struct Case {
        CellPosition position;
        std::string saved;
    };
    // By these cases, the four saved numbers read as generator, tile layers, building stone and
    // lock; border cells save their negative tile.
    const Case cases[] = {
        {{1, 1}, "1,0,0,0"},   // generator; a ball of another graphic type is no building stone
        {{2, 1}, "0,0,0,0"},   // "generator" in lower case makes a plain cell
        {{3, 1}, "0,0,0,0"},   // capitalised likewise; the entry's lock 0 replaces its 2 chains
        {{4, 1}, "0,2,0,0"},   // groups of 1 and 3 layers: two layers to remove
        {{1, 2}, "0,0,0,0"},   // a group without "tile" counts as 1, no layer
        {{2, 2}, "0,0,0,3"},   // the entry's lock replaces the cell's
        {{3, 2}, "0,0,1,0"},   // building stone
        {{4, 2}, "0,1,0,5"},   // the later element for the slot replaced the earlier
        {{0, 0}, "0,-8,0,0"},  // an entry on a hole is ignored; the slot became a border cell
    };
    for (const Case& c : cases) {
        const Cell* cell = field->GetCell(c.position);
        ASSERT_NE(cell, nullptr) << c.position.ToString();
        EXPECT_EQ(cell->ToSaveString(), c.saved) << c.position.ToString();
        EXPECT_EQ(cell->GetPosition(), c.position);
    }
    // With width 6, x = 6 is one past the last column, so the lookup gives null.
    EXPECT_EQ(field->GetCellAt({6, 1}), nullptr);
}

TEST(FieldTest, LevelSizesAreCheckedBeforeTheGridIsMade) {
    // Each Level child carries an "expect" attribute: "ok" when it must load, or else the name of
    // the child the error message has to report.
    const kol::RefCounterPtr<kol::XmlNode> levels = LoadTestDocument("level_sizes.xml");
    int checked = 0;
    // The counter is advanced in the loop's step, so it ends equal to the number of Level children
    // visited.
    for (kol::RefCounterPtr<kol::XmlNode> level = levels->GetFirstChildElement(); level;
         level = level->GetNextSiblingElement(), ++checked) {
        const std::string expected = level->GetAttribute("expect");
        try {
            const kol::RefCounterPtr<Field> field = Field::FromLevel(*level, {});
            EXPECT_EQ(expected, "ok") << "level " << checked;
            EXPECT_LE(field->GetWidth(), Field::kMaxGridSize);
            EXPECT_LE(field->GetHeight(), Field::kMaxGridSize);
        } catch (const kol::Exception& e) {
            EXPECT_EQ(e.GetMessage(),
                      "XML node error: Levels/Level/Field. Missing or invalid child: " + expected)
                << "level " << checked;
        }
    }
    // Seven levels must have been visited, so an early stop of the loop would fail here.
    EXPECT_EQ(checked, 7);
}

TEST(FieldTest, LevelWithoutBoardIsRefused) {
    try {
        LoadLevelField("level_no_field.xml");
        ADD_FAILURE() << "accepted";
    } catch (const kol::Exception& e) {
        EXPECT_EQ(e.GetMessage(), "XML node error: Level. Missing or invalid child: Field");
    }
}

// A level may carry any number; the board keeps chains and layers in the
// range a saved field allows, so that weighing hints cannot overflow.
TEST(FieldTest, LevelChainsAndLayersAreBoundedToTheSavedRange) {
    const kol::RefCounterPtr<Field> level = LoadLevelField("level_huge_layers.xml");
    struct Case {
        CellPosition position;
        std::string saved;
    };
    // Values above 100 from the level are clamped to 100, both for layers and for locks.
    const Case cases[] = {
        {{1, 1}, "1,0,0,0"},     {{2, 2}, "0,100,0,100"},
        {{3, 2}, "0,100,0,0"},   {{3, 4}, "0,100,0,0"},  // a negative lock from the entry counts as none
        {{4, 4}, "0,100,0,100"},                         // the entry's lock is bounded too
    };
    for (const Case& c : cases) {
        const Cell* cell = level->GetCell(c.position);
        ASSERT_NE(cell, nullptr) << c.position.ToString();
        EXPECT_EQ(cell->ToSaveString(), c.saved) << c.position.ToString();
    }

    // The clamped board is then played: the hint search has to find a move, which weighs these
    // bounded layers and locks.
    kol::RandomGenerator random(7);
    const kol::RefCounterPtr<Field> field = LoadPlayingField("level_huge_layers.xml");
    const kol::RefCounterPtr<MatchLogic> logic(
        new MatchLogic(field, true, true, testing::kTestTuning, random));
    CellPosition from;
    CellPosition to;
    EXPECT_TRUE(logic->FindPossibleMove(from, to));
}

TEST(FieldTest, MissingSizesGiveTwoByOneGridOfHoles) {
    const kol::RefCounterPtr<kol::XmlNode> levels = LoadTestDocument("level_sizes.xml");
    // The second Level child is the one without size attributes.
    const kol::RefCounterPtr<kol::XmlNode> bare = levels->GetFirstChildElement()->GetNextSiblingElement();
    const kol::RefCounterPtr<Field> field = Field::FromLevel(*bare, {});
    EXPECT_EQ(field->GetWidth(), 2);
    EXPECT_EQ(field->GetHeight(), 1);
    // None of its two slots holds a cell, not even a border cell.
    EXPECT_TRUE(SlotTiles(*field).empty());
}

// Generators draw from the list: a code they may not drop would refill
// nothing, or drop a joker that no swap earned.
TEST(FieldTest, CloneRefusesCodesThatGeneratorsMayNotDrop) {
    const kol::RefCounterPtr<Field> level = LoadLevelField("level_cells.xml");
    struct Case {
        std::vector<SymbolCode> symbols;
        SymbolCode extra;
    };
    // Each case has one code, in the list or as the extra, that Clone must refuse with the same
    // message.
    const Case cases[] = {
        {{100, 0, 102}, 300},   {{100, 101, 102}, 0},  {{1, 101, 102}, 300},   {{100, 101, 102}, 401},
        {{100, 402, 102}, 300}, {{100, 101, 99}, 300}, {{100, 101, 102}, 404},
    };
    for (const Case& c : cases) {
        try {
            Field::Clone(*level, c.symbols, c.extra);
            ADD_FAILURE() << "accepted extra code " << c.extra;
        } catch (const kol::Exception& e) {
            EXPECT_EQ(e.GetMessage(), "Invalid argument. Function Field::Clone.");
        }
    }
    // An accepted extra code is appended after the list.
    EXPECT_EQ(Field::Clone(*level, {100, 403, 400}, 300)->GetSymbols(),
              (std::vector<SymbolCode>{100, 403, 400, 300}));
}

TEST(FieldTest, CloneCopiesTheBoardWithTheModesSymbols) {
    const kol::RefCounterPtr<Field> level = LoadLevelField("level_cells.xml");
    // Play state is set on the original so the copy can be checked for not taking it over.
    level->GetCell({2, 2})->busy = 2;
    level->GetCell({2, 2})->SetFlag(CellFlag::Matched);
    level->GetStartingJokers().insert({1, 1});
    level->SetPopulated(true);

    const kol::RefCounterPtr<Field> copy = Field::Clone(*level, {100, 101, 102, 103}, 302);
    EXPECT_EQ(copy->GetWidth(), level->GetWidth());
    EXPECT_EQ(copy->GetHeight(), level->GetHeight());
    EXPECT_TRUE(copy->IsMinigame());
    // Clone marks the copy as a minigame, leaves it unpopulated and takes no starting jokers.
    EXPECT_FALSE(copy->IsPopulated());
    EXPECT_TRUE(copy->GetStartingJokers().empty());
    EXPECT_EQ(copy->GetSymbols(), (std::vector<SymbolCode>{100, 101, 102, 103, 302}));
    EXPECT_EQ(SlotTiles(*copy), SlotTiles(*level));
    for (int32_t y = 0; y < level->GetHeight(); ++y) {
        for (int32_t x = 0; x < level->GetWidth(); ++x) {
            const Cell* original = level->GetCell({x, y});
            const Cell* copied = copy->GetCell({x, y});
            if (original == nullptr) {
                EXPECT_EQ(copied, nullptr);
                continue;
            }
            ASSERT_NE(copied, nullptr);
            // Each cell is a new object, yet it saves the same string as the original.
            EXPECT_NE(copied, original);
            EXPECT_EQ(copied->ToSaveString(), original->ToSaveString());
            // Busy counts and flags start at zero in the copy.
            EXPECT_EQ(copied->busy, 0);
            EXPECT_EQ(copied->flags, 0);
        }
    }
}

TEST(FieldTest, LookupsKeepInsideTheGrid) {
    const kol::RefCounterPtr<Field> field = LoadPlayingField("board_6x6.xml");
    // The positions lie outside the grid on each side, and (7,0) falls on a slot that has no cell.
    for (const CellPosition position : {CellPosition{-1, 3}, CellPosition{3, -1}, CellPosition{8, 3},
                                        CellPosition{3, 7}, CellPosition{7, 0}}) {
        EXPECT_EQ(field->GetCellAt(position), nullptr) << position.ToString();
        EXPECT_EQ(field->FindCellIf(position, CellTestFixed()), nullptr) << position.ToString();
    }
    EXPECT_NE(field->GetCellAt({0, 3}), nullptr);
    // (0,3) is a border cell: GetCellAt finds it, but it fails the Fixed test.
    EXPECT_EQ(field->FindCellIf({0, 3}, CellTestFixed()), nullptr);
    EXPECT_EQ(field->FindCellIf({1, 3}, CellTestFixed()), field->GetCellAt({1, 3}));

    // Right after loading, no cell holds a symbol.
    EXPECT_EQ(field->FindFirstCell(CellTestSymbol()), nullptr);
    Paint(*field, {".....#", "...o..", "......", "..A...", ".B....", "......"});
    // The scan is row by row from the top. The 'o' at (4,2) is met first but is not a symbol cell,
    // so the 'A' at (3,4) is found.
    EXPECT_EQ(field->FindFirstCell(CellTestSymbol()), field->GetCell({3, 4}));
}

TEST(FieldTest, RemainingTilesCountRealCellsWithLayers) {
    // Two cells of level_cells have layers, two and one, and the count is 2: it counts cells, not
    // layers.
    EXPECT_EQ(LoadLevelField("level_cells.xml")->CountRemainingTiles(), 2);
    EXPECT_EQ(LoadLevelField("level_7x9.xml")->CountRemainingTiles(), 0);
}

TEST(FieldTest, TheHighestTileLevelIsThatOfTheRealCells) {
    const kol::RefCounterPtr<Field> field = LoadLevelField("level_7x9.xml");
    EXPECT_EQ(field->GetHighestTileLevel(), 0);
    // The first cell passing CellTestTile is a real cell; raising its tile to 3 raises the maximum
    // to 3.
    Cell* real = field->FindFirstCell(CellTestTile());
    ASSERT_NE(real, nullptr);
    real->tile = 3;
    EXPECT_EQ(field->GetHighestTileLevel(), 3);
}

// A level board drawn as rows from y = 1, columns from x = 1: "G" a
// generator, "." a cell, "#" a hole; the level keeps a free row below.
kol::RefCounterPtr<Field> DrawLevelField(const std::vector<std::string>& rows) {
    // Needs at least one row; the width is taken from the first row. For three rows the height is
    // 4, which keeps a free row below.
    std::string text = "<Level><Field field_width=\"" + std::to_string(rows[0].size()) +
                       "\" field_height=\"" + std::to_string(rows.size() + 1) + "\">";
    for (size_t row = 0; row < rows.size(); ++row) {
        for (size_t column = 0; column < rows[row].size(); ++column) {
            const char symbol = rows[row][column];
            if (symbol != '#') {
                // Picture column c and row r become cell (c + 1, r + 1), so "G" at the start of
                // the first row is a generator at (1,1).
                text += "<Cell x=\"" + std::to_string(column + 1) + "\" y=\"" + std::to_string(row + 1) +
                        "\"" + (symbol == 'G' ? " type=\"GENERATOR\"" : "") + "/>";
            }
        }
    }
    text += "</Field></Level>";
    return Field::FromLevel(*kol::testing::ParseXml(text), {});
}

struct ReachCase {
    const char* name;
    std::vector<std::string> rows;
    // Positions use the level's coordinates, starting from (1,1).
    std::vector<CellPosition> outOfReach;
    bool canDropStone;
};

TEST(FieldTest, GeneratorsReachTheCellsBelowThemAndDropTheStoneOverARealCell) {
    // A generator reaches its own column and widens by one column per row going down. With one
    // generator at (1,1), row 2 reaches up to x = 2 and row 3 up to x = 3, leaving (4,3) out.
    // Stone dropping fails when the only generator is over a hole, when holes cut off every row
    // below it, or when there is no generator.
    const ReachCase cases[] = {
        {"a full board", {"GGG", "...", "..."}, {}, true},
        {"diagonals round a hole", {"G#G", ".#.", "..."}, {}, true},
        {"the only generator over a hole", {"##G", "#.#", "..."}, {}, false},
        {"top cells that generate nothing", {".G.", "...", "..."}, {{1, 1}, {3, 1}}, true},
        {"a row cut off by holes", {"G##", "###", "..."}, {{1, 3}, {2, 3}, {3, 3}}, false},
        {"cells beyond a diagonal's reach",
         {"G...", "....", "...."},
         {{2, 1}, {3, 1}, {4, 1}, {3, 2}, {4, 2}, {4, 3}},
         true},
        {"no generator at all", {"..", ".."}, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}, false},
    };
    for (const ReachCase& c : cases) {
        const kol::RefCounterPtr<Field> field = DrawLevelField(c.rows);
        EXPECT_EQ(field->FindCellsOutOfReach(), c.outOfReach) << c.name;
        EXPECT_EQ(field->CanDropStone(), c.canDropStone) << c.name;
    }
}

// Chains and building stones only hold symbols back for a while: the reach goes through them.
TEST(FieldTest, ChainsAndBuildingStonesLeaveTheReachAsItIs) {
    // Without the chain and the building stone, this board would leave the same three cells out of
    // reach.
    const kol::RefCounterPtr<Field> field = DrawLevelField({"G..", "...", "..."});
    field->GetCell({1, 2})->lock = 2;
    field->GetCell({2, 3})->symbol = Symbol::BuildingStone;
    EXPECT_EQ(field->FindCellsOutOfReach(), (std::vector<CellPosition>{{2, 1}, {3, 1}, {3, 2}}));
}

TEST(FieldTest, GenerationSpeedsUpWhileTheBoardIsLessFullThanTheThreshold) {
    // The playing area of the 6 by 4 grid counts (6 - 2) × (4 - 2) = 8 cells.
    const kol::RefCounterPtr<Field> field = LoadPlayingField("board_minigame.xml");
    struct Case {
        std::vector<std::string> picture;
        float delay;
    };
    // The expected delays rise as the board fills and stay at 1 from a third full upward. They are
    // rounded to six places, hence the 1e-5 tolerance.
    const Case cases[] = {
        {{"....", "....", "...."}, 0.272727f},  // (0 + 1) / 8 full
        {{"....", "....", "A..."}, 0.428571f},  // 2 / 8
        {{"....", "....", "AB.."}, 1.0f},       // 3 / 8: at least a third
        {{"ABCA", "BCAB", "CABC"}, 1.0f},
    };
    for (const Case& c : cases) {
        Paint(*field, c.picture);
        // The last row of the picture tells the cases apart in a failure message.
        EXPECT_NEAR(field->ComputeGenerationDelay(), c.delay, 1e-5f) << c.picture.back();
    }
}

TEST(FieldTest, BoardWithoutPlayingAreaGeneratesAtTheBasePace) {
    const kol::RefCounterPtr<kol::XmlNode> levels = LoadTestDocument("level_sizes.xml");
    // This board has no playing area, so the fullness ratio is never formed and the base delay is
    // returned.
    const kol::RefCounterPtr<kol::XmlNode> bare = levels->GetFirstChildElement()->GetNextSiblingElement();
    EXPECT_FLOAT_EQ(Field::FromLevel(*bare, {})->ComputeGenerationDelay(), Field::kDefaultGenerateDelay);
}

TEST(FieldTest, CellTestsSelectCells) {
    // The letters follow the case names: A a symbol, j a joker under a chain, S a stone, o a
    // building stone, . an empty cell, # a border cell.
    const kol::RefCounterPtr<Field> field = LoadPlayingField("board_6x6.xml");
    Paint(*field, {"AjSo.#", "B.....", "......", "......", "......", "......"});
    // A busy count above zero makes (1,2) a held cell.
    field->GetCell({1, 2})->busy = 1;
    struct Case {
        CellPosition position;
        const char* name;
        bool tile, movable, emptySymbol, symbol, jokerPlace;
    };
    // Fields follow the EXPECT order below; CellTestFixed is checked against the tile column, so
    // both agree on every case.
    const Case cases[] = {
        {{1, 1}, "symbol", true, true, false, true, true},
        {{2, 1}, "joker under a chain", true, false, false, true, false},
        {{3, 1}, "stone", true, true, false, true, true},
        {{4, 1}, "building stone", true, false, false, false, true},
        {{5, 1}, "empty", true, false, true, false, true},
        {{1, 2}, "held symbol", true, false, false, true, true},
        {{6, 1}, "border", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        const Cell& cell = *field->GetCell(c.position);
        EXPECT_EQ(CellTestTile().Test(cell, *field), c.tile) << c.name;
        EXPECT_EQ(CellTestFixed().Test(cell, *field), c.tile) << c.name;
        EXPECT_EQ(CellTestMovable().Test(cell, *field), c.movable) << c.name;
        EXPECT_EQ(CellTestEmptySymbol().Test(cell, *field), c.emptySymbol) << c.name;
        EXPECT_EQ(CellTestSymbol().Test(cell, *field), c.symbol) << c.name;
        EXPECT_EQ(CellTestJokerPlace().Test(cell, *field), c.jokerPlace) << c.name;
    }
    // Emptied while still busy, the cell is not counted as empty, so being held takes precedence
    // over the empty symbol.
    field->GetCell({1, 2})->symbol = Symbol::Empty;
    EXPECT_FALSE(CellTestEmptySymbol().Test(*field->GetCell({1, 2}), *field)) << "held empty cell";
}

TEST(ContouredFieldTest, ContourFollowsTheRealCellsOfABoard) {
    std::vector<kol::FloatPoint> points;
    ContouredField::BuildContours(*LoadLevelField("board_6x6.xml"))->GetPoints(points, 0.5f);
    // The step at (5.5,0.5)–(5.5,1.5)–(6.5,1.5) goes round the top-right slot, which holds no real
    // cell.
    const std::vector<kol::FloatPoint> expected{{0.5f, 0.5f}, {5.5f, 0.5f}, {5.5f, 1.5f},
                                                {6.5f, 1.5f}, {6.5f, 6.5f}, {0.5f, 6.5f}};
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_FLOAT_EQ(points[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(points[i].y, expected[i].y) << i;
    }
}

TEST(ContouredFieldTest, OnlyTheGroupMetFirstIsOutlined) {
    std::vector<kol::FloatPoint> points;
    // At offset 0, the points run from (4,1) to (5,2): the group met first in scan order. The
    // other group gets no points.
    ContouredField::BuildContours(*LoadLevelField("level_two_groups.xml"))->GetPoints(points, 0.0f);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points[0].x, 4.0f);
    EXPECT_FLOAT_EQ(points[0].y, 1.0f);
    EXPECT_FLOAT_EQ(points[2].x, 5.0f);
    EXPECT_FLOAT_EQ(points[2].y, 2.0f);
}

TEST(ContouredFieldTest, BoardWithoutRealCellsHasAnEmptyContour) {
    // The prior point is cleared even though no contour is drawn.
    std::vector<kol::FloatPoint> points{{1.0f, 2.0f}};
    ContouredField::BuildContours(*LoadLevelField("level_empty.xml"))->GetPoints(points, 0.5f);
    EXPECT_TRUE(points.empty());
}

}  // namespace
}  // namespace Ombrion
