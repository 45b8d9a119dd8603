/*
 * Builds cells from a level's XML, from save strings, as border cells, and as play copies; it also
 * turns a cell back into a save string and computes its hint weight. Level input bounds tile
 * layers and chains to 0 to kMaxLayers. Save strings store their parsed numbers unbounded, and the
 * field checks them afterwards.
 */
#include "game/rules/Cell.h"

#include <algorithm>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"

namespace Ombrion {

Cell::Cell(const CellPosition& position) : x(position.x), y(position.y) {}

namespace {

// The level's graphic type of a building stone.
constexpr int kBuildingStoneGraphType = 3000;

// This is the weight of a cell with both fields at the limit: 10 × 100 + 2 × 100 = 1200.
constexpr int64_t kMaxHintWeight = 10 * Cell::kMaxLayers + 2 * Cell::kMaxLayers;

// For example, 150 becomes 100 and -3 becomes 0.
int32_t BoundLayers(int32_t count) {
    return std::clamp(count, 0, Cell::kMaxLayers);
}

}  // namespace

kol::RefCounterPtr<Cell> Cell::FromLevelElement(const kol::XmlNode& element) {
    kol::RefCounterPtr<Cell> cell(
        new Cell({element.GetIntAttribute("x", 0), element.GetIntAttribute("y", 0)}));
    // Any other value of "type" leaves the cell as a plain, non-generator cell.
    cell->generator = element.GetAttribute("type") == "GENERATOR";
    cell->lock = BoundLayers(element.GetIntAttribute("lock", 0));
    for (kol::RefCounterPtr<kol::XmlNode> child = element.GetFirstChildElement(); child;
         child = child->GetNextSiblingElement()) {
        if (child->GetName() != "Group") {
            continue;
        }
        // The largest group less one; compared before subtracting, so that no value overflows.
        const int groupTile = child->GetIntAttribute("tile", 1);
        // The tile starts at 0, so a group with "tile" 1 adds nothing. Groups with tile values 3
        // and 1 give the cell a tile of 2.
        if (groupTile > cell->tile + 1) {
            cell->tile = groupTile - 1;
        }
    }
    // The loop only raises the tile above 0, so this clamp cuts only the upper end: a group with
    // "tile" 150 ends at 100.
    cell->tile = BoundLayers(cell->tile);
    return cell;
}

kol::RefCounterPtr<Cell> Cell::FromSaveString(const std::string& text, const CellPosition& position) {
    const std::vector<std::string> pieces = kol::SplitString(text, ',');
    if (pieces.size() != 4) {
        kol::ThrowInvalidArgument("Cell::Cell:SaveString");
    }
    kol::RefCounterPtr<Cell> cell(new Cell(position));
    cell->generator = kol::StringToBoolOr(pieces[0], false);
    // These values are not bounded here. Field::ReadSavedCells checks each cell with IsSavableCell
    // before placing it.
    cell->tile = kol::StringToIntOr(pieces[1], 0);
    cell->symbol = kol::StringToIntOr(pieces[2], 0);
    cell->lock = kol::StringToIntOr(pieces[3], 0);
    return cell;
}

kol::RefCounterPtr<Cell> Cell::MakeBorder(const CellPosition& position, int32_t mask) {
    kol::RefCounterPtr<Cell> cell(new Cell(position));
    // A positive mask gives a negative tile, which is what makes the cell non-real. A mask of 0
    // would produce a real empty cell, which is why AddBorderCells skips it.
    cell->tile = -mask;
    return cell;
}

kol::RefCounterPtr<Cell> Cell::CopyForPlay(const Cell& source) {
    // Busy, regionMark and flags keep their defaults from the constructor, so no animation hold or
    // search mark is carried over.
    kol::RefCounterPtr<Cell> cell(new Cell(source.GetPosition()));
    cell->generator = source.generator;
    cell->tile = source.tile;
    cell->symbol = source.symbol;
    cell->lock = source.lock;
    return cell;
}

void Cell::ReadBallsEntry(const kol::XmlNode& entry) {
    // When the entry has no "lock" attribute, the current chain count is used as the default and
    // then bounded again.
    lock = BoundLayers(entry.GetIntAttribute("lock", lock));
    kol::RefCounterPtr<kol::XmlNode> ball;
    if (entry.FindChild("Ball", ball) && ball->GetIntAttribute("graph_type", 0) == kBuildingStoneGraphType) {
        symbol = Symbol::BuildingStone;
    }
}

// The order of the pieces matches FromSaveString. A non-generator with 2 layers, symbol code 0 and
// 1 chain writes "0,2,0,1".
std::string Cell::ToSaveString() const {
    return std::string(generator ? "1" : "0") + "," + kol::IntToString(tile) + "," +
           kol::IntToString(symbol) + "," + kol::IntToString(lock);
}

int32_t Cell::HintWeight() const {
    // A lock of 3 and a tile of 2 give 34. A border cell's negative tile lowers the weight. The
    // clamp limits values from unbounded save strings to ±1200.
    const int64_t weight = 10 * static_cast<int64_t>(lock) + 2 * static_cast<int64_t>(tile);
    return static_cast<int32_t>(std::clamp(weight, -kMaxHintWeight, kMaxHintWeight));
}

}  // namespace Ombrion
