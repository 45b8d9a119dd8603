#include "tools/kollevels/LevelFileWriter.h"

#include <sstream>

namespace kol::impl {

namespace {

// The level's graphic type of a building stone.
constexpr int kBuildingStoneGraphType = 3000;

void WriteCell(std::ostream& file, const RecipeCell& cell, int32_t x, int32_t y) {
    file << "        <Cell x=\"" << x << "\" y=\"" << y << "\"";
    if (cell.generator) {
        file << " type=\"GENERATOR\"";
    }
    if (cell.chains > 0) {
        file << " lock=\"" << cell.chains << "\"";
    }
    if (cell.tileLayers > 0) {
        file << "><Group tile=\"" << cell.tileLayers + 1 << "\"/></Cell>\n";
    } else {
        file << "/>\n";
    }
}

// The board's grid adds a margin column on each side and a margin row above
// the level's cells, but none below: the level keeps its own last row free, so
// that the board's lower edge has border cells to draw its frame on.
void WriteField(std::ostream& file, const LevelRecipe& recipe) {
    file << "    <Field field_width=\"" << recipe.width << "\" field_height=\"" << recipe.height + 1
         << "\">\n";
    for (int32_t row = 0; row < recipe.height; ++row) {
        for (int32_t column = 0; column < recipe.width; ++column) {
            const RecipeCell& cell = recipe.At(column, row);
            if (cell.real) {
                WriteCell(file, cell, column + 1, row + 1);
            }
        }
    }
    file << "    </Field>\n";
}

void WriteBuildingStones(std::ostream& file, const LevelRecipe& recipe) {
    std::ostringstream entries;
    for (int32_t row = 0; row < recipe.height; ++row) {
        for (int32_t column = 0; column < recipe.width; ++column) {
            if (recipe.At(column, row).buildingStone) {
                entries << "        <Entry x=\"" << column + 1 << "\" y=\"" << row + 1
                        << "\"><Ball graph_type=\"" << kBuildingStoneGraphType << "\"/></Entry>\n";
            }
        }
    }
    if (!entries.str().empty()) {
        file << "    <Balls>\n" << entries.str() << "    </Balls>\n";
    }
}

}  // namespace

std::string WriteLevelFile(const LevelRecipe& recipe, const std::string& recipeName) {
    std::ostringstream file;
    file << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    file << "<!-- Made by kollevels from the recipe " << recipeName
         << "; edit the recipe, not this file. -->\n";
    file << "<Level>\n";
    WriteField(file, recipe);
    WriteBuildingStones(file, recipe);
    if (recipe.minigame) {
        file << "    <State minigame=\"1\"/>\n";
    }
    file << "</Level>\n";
    return file.str();
}

}  // namespace kol::impl
