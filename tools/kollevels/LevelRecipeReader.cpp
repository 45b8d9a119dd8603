/*
 * Parses a level recipe's XML into a LevelRecipe. RecipeReader holds references to the root
 * element and the file name, and Read runs a fixed order of steps. It checks the root, collects
 * the single "Tiles" and the optional "Marks", and reads the tiles, which set the size and the
 * real cells. It then lays the marks over those cells and, when no cell is a generator, makes the
 * top row's real cells generators. Every refusal goes through Fail, which throws with the file
 * name, the element and the problem.
 */
#include "tools/kollevels/LevelRecipeReader.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"

namespace kol::impl {

namespace {

// One row of a drawing: each cell's character, as its UTF-8 bytes.
using DrawnRow = std::vector<std::string>;

// The characters of a word; the XML reader has already refused text that is
// not UTF-8, so a byte that starts no character only stands for itself.
DrawnRow SplitCharacters(const std::string& word) {
    // DecodeUtf8 advances end past one character; when it fails, a single byte becomes its own
    // cell, so "é#" gives the two cells "é" and "#".
    DrawnRow characters;
    for (size_t start = 0; start < word.size();) {
        size_t end = start;
        if (!DecodeUtf8(word, end)) {
            end = start + 1;
        }
        characters.push_back(word.substr(start, end - start));
        start = end;
    }
    return characters;
}

// The rows of a drawing: the words of the element's text, so that the
// indentation and line breaks around them do not matter.
std::vector<DrawnRow> ReadRows(const XmlNode& drawing) {
    // Words are split on whitespace, so each word is one row and a row cannot hold a space:
    // "#..#\n  .11." gives two rows of four cells.
    std::istringstream text(drawing.GetText());
    std::vector<DrawnRow> rows;
    for (std::string word; text >> word;) {
        rows.push_back(SplitCharacters(word));
    }
    return rows;
}

class RecipeReader {
public:
    // Only references are kept, so the root and the file name must outlive the reader;
    // ReadLevelRecipe keeps both for the whole call.
    RecipeReader(const XmlNode& root, const std::string& fileName) : root_(root), fileName_(fileName) {}

    LevelRecipe Read(bool minigame) {
        if (root_.GetName() != "Level") {
            ThrowException(fileName_ + ": the root element is \"" + root_.GetName() + "\", not \"Level\".");
        }
        RefuseAttributes(root_);
        RefCounterPtr<XmlNode> tiles;
        RefCounterPtr<XmlNode> marks;
        for (RefCounterPtr<XmlNode> child = root_.GetFirstChildElement(); child;
             child = child->GetNextSiblingElement()) {
            TakeChild(child, tiles, marks);
        }
        // "Marks" is optional but "Tiles" is required, since the tiles alone give the board's
        // size.
        if (!tiles) {
            Fail("Level", "the board's \"Tiles\" are missing");
        }
        LevelRecipe recipe;
        recipe.minigame = minigame;
        // Tiles must be read before marks, because ReadMarks checks its rows against the width and
        // height set here.
        ReadTiles(*tiles, recipe);
        if (marks) {
            ReadMarks(*marks, recipe);
        }
        // Generators are placed by default only when the marks name none, so one "G" anywhere
        // turns off the top-row default.
        if (!HasGenerator(recipe)) {
            PlaceTopGenerators(recipe);
        }
        // This still fails when the top row holds only holes or building stones.
        if (!HasGenerator(recipe)) {
            Fail("Marks", "the board has no generator: mark one with \"G\" or put a cell in the top row");
        }
        return recipe;
    }

private:
    [[noreturn]] void Fail(const std::string& element, const std::string& problem) const {
        ThrowException(fileName_ + ": element \"" + element + "\": " + problem + ".");
    }

    [[noreturn]] void FailAt(const std::string& element, size_t row, size_t column,
                             const std::string& problem) const {
        // Rows and columns are reported from 1, as a person counts them in the drawing.
        Fail(element,
             "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) + ": " + problem);
    }

    // A recipe says everything in its drawings; an attribute would be silently ignored.
    void RefuseAttributes(const XmlNode& element) const {
        if (element.HasAttributes()) {
            Fail(element.GetName(), "takes no attributes");
        }
    }

    void TakeChild(const RefCounterPtr<XmlNode>& child, RefCounterPtr<XmlNode>& tiles,
                   RefCounterPtr<XmlNode>& marks) const {
        const std::string& name = child->GetName();
        if (name != "Tiles" && name != "Marks") {
            Fail(name, "is unknown; a level holds \"Tiles\" and \"Marks\"");
        }
        RefuseAttributes(*child);
        // Both names share one slot check, so a repeated "Tiles" or "Marks" is refused the same
        // way.
        RefCounterPtr<XmlNode>& slot = name == "Tiles" ? tiles : marks;
        if (slot) {
            Fail(name, "appears twice");
        }
        slot = child;
    }

    void ReadTiles(const XmlNode& tiles, LevelRecipe& recipe) const {
        const std::vector<DrawnRow> rows = ReadRows(tiles);
        if (rows.empty()) {
            Fail("Tiles", "draws no row");
        }
        // The first row fixes the width; each later row must match it through CheckRowLength.
        const size_t width = rows.front().size();
        // The size is checked against the first row's width before the rows are compared, so a
        // board 99 cells wide is refused here whatever its other rows hold.
        if (width > static_cast<size_t>(kMaxRecipeWidth) ||
            rows.size() > static_cast<size_t>(kMaxRecipeHeight)) {
            Fail("Tiles", "the board is " + std::to_string(width) + " x " + std::to_string(rows.size()) +
                              ", larger than " + std::to_string(kMaxRecipeWidth) + " x " +
                              std::to_string(kMaxRecipeHeight));
        }
        recipe.width = static_cast<int32_t>(width);
        recipe.height = static_cast<int32_t>(rows.size());
        // Every cell starts as a hole and becomes real only through ReadTile.
        recipe.cells.assign(width * rows.size(), RecipeCell{});
        for (size_t row = 0; row < rows.size(); ++row) {
            CheckRowLength("Tiles", rows[row], row, width);
            for (size_t column = 0; column < width; ++column) {
                ReadTile(rows[row][column], row, column,
                         recipe.At(static_cast<int32_t>(column), static_cast<int32_t>(row)));
            }
        }
        // A drawing of nothing but "#" has the right shape but no cell, and is refused.
        if (std::none_of(recipe.cells.begin(), recipe.cells.end(),
                         [](const RecipeCell& c) { return c.real; })) {
            Fail("Tiles", "the board has no cell");
        }
    }

    void CheckRowLength(const std::string& element, const DrawnRow& row, size_t index, size_t width) const {
        if (row.size() != width) {
            Fail(element, "row " + std::to_string(index + 1) + " has " + std::to_string(row.size()) +
                              " columns, the first row " + std::to_string(width));
        }
    }

    void ReadTile(const std::string& symbol, size_t row, size_t column, RecipeCell& cell) const {
        // "#" is a hole, "." a real cell with no tiles, and "1" to "9" a real cell with that many
        // tile layers; any multi-byte character fails the size test.
        if (symbol == "#") {
            return;
        }
        cell.real = true;
        if (symbol == ".") {
            return;
        }
        if (symbol.size() != 1 || symbol[0] < '1' || symbol[0] > '9') {
            FailAt("Tiles", row, column, "\"" + symbol + "\" is none of \"#\", \".\", \"1\" to \"9\"");
        }
        cell.tileLayers = symbol[0] - '0';
    }

    void ReadMarks(const XmlNode& marks, LevelRecipe& recipe) const {
        const std::vector<DrawnRow> rows = ReadRows(marks);
        // The marks must cover the tiles exactly: the same number of rows here, and the same width
        // in each row below.
        if (rows.size() != static_cast<size_t>(recipe.height)) {
            Fail("Marks", "draws " + std::to_string(rows.size()) + " rows, the tiles " +
                              std::to_string(recipe.height));
        }
        for (size_t row = 0; row < rows.size(); ++row) {
            CheckRowLength("Marks", rows[row], row, static_cast<size_t>(recipe.width));
            for (size_t column = 0; column < rows[row].size(); ++column) {
                ReadMark(rows[row][column], row, column,
                         recipe.At(static_cast<int32_t>(column), static_cast<int32_t>(row)));
            }
        }
    }

    void ReadMark(const std::string& symbol, size_t row, size_t column, RecipeCell& cell) const {
        // "." leaves a cell unchanged even over a hole, while any other symbol on a hole is
        // refused.
        if (symbol == ".") {
            return;
        }
        if (!cell.real) {
            FailAt("Marks", row, column, "\"" + symbol + "\" marks a hole");
        }
        // A symbol longer than one byte becomes '\0' and falls to the error; one symbol per cell
        // means each cell takes at most one mark.
        switch (symbol.size() == 1 ? symbol[0] : '\0') {
            case 'G':
                cell.generator = true;
                return;
            case 'c':
                cell.chains = 1;
                return;
            case 'C':
                cell.chains = 2;
                return;
            case 'B':
                cell.buildingStone = true;
                return;
            default:
                FailAt("Marks", row, column,
                       "\"" + symbol + "\" is none of \".\", \"G\", \"c\", \"C\", \"B\"");
        }
    }

    static bool HasGenerator(const LevelRecipe& recipe) {
        return std::any_of(recipe.cells.begin(), recipe.cells.end(),
                           [](const RecipeCell& cell) { return cell.generator; });
    }

    // A building stone never leaves its cell, so it would stop a generator there.
    static void PlaceTopGenerators(LevelRecipe& recipe) {
        // Only row 0 is changed; a hole in that row is set to false, so it never becomes a
        // generator.
        for (int32_t column = 0; column < recipe.width; ++column) {
            RecipeCell& cell = recipe.At(column, 0);
            cell.generator = cell.real && !cell.buildingStone;
        }
    }

    const XmlNode& root_;
    const std::string& fileName_;
};

}  // namespace

LevelRecipe ReadLevelRecipe(const XmlNode& root, const std::string& fileName, bool minigame) {
    // The reader is a temporary that lives through the call, so its references to root and
    // fileName stay valid while Read runs.
    return RecipeReader(root, fileName).Read(minigame);
}

}  // namespace kol::impl
