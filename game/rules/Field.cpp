/*
 * Holds a board's grid of cells together with the generators' symbol list and the generation pace.
 * A board is built from a level's XML, cloned for play, or saved to and loaded from XML. Level
 * reading sizes the grid with margins, places the cells, applies the "Balls" entries, and then
 * surrounds the real cells with border cells. Saving checks the symbol list and every cell before
 * the first write, and loading validates size, symbols, generation settings and each cell as it
 * reads them. The grid is stored row by row, and the queries scan it in that order.
 */
#include "game/rules/Field.h"

#include <algorithm>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "game/rules/IntList.h"

namespace Ombrion {

namespace {

bool IsKnownSymbolCode(SymbolCode code) {
    return code == Symbol::Empty || code == Symbol::BuildingStone ||
           (code >= Symbol::FirstSymbol && code <= Symbol::LastSymbol);
}

// Generators draw from the list, so every entry must be a code they may drop:
// an empty code would refill without filling anything.
bool IsGeneratorSymbolList(const std::vector<SymbolCode>& symbols) {
    return std::all_of(symbols.begin(), symbols.end(), IsGeneratorSymbol);
}

// A generator that draws the empty code writes nothing (a level's own list
// ends with it, and a saved list with a trailing comma gives it); any other
// code in a saved list must be one generators may drop.
bool IsSavableSymbol(SymbolCode code) {
    return code == Symbol::Empty || IsGeneratorSymbol(code);
}

bool IsSavableSymbolList(const std::vector<SymbolCode>& symbols) {
    return symbols.size() == Field::kSavedSymbolCount &&
           std::all_of(symbols.begin(), symbols.end(), IsSavableSymbol);
}

bool IsSavableCell(const Cell& cell) {
    if (!cell.IsReal()) {
        // Eight mask bits fit in 0xFF, so a border tile lies in -255 to -1. A border cell carries
        // nothing else.
        return cell.tile >= -0xFF && cell.symbol == Symbol::Empty && cell.lock == 0 && !cell.generator;
    }
    // IsReal already guarantees that tile is at least 0, so only the upper bounds and the symbol
    // code need checking here.
    return cell.tile <= Field::kMaxSavedLayers && cell.lock >= 0 && cell.lock <= Field::kMaxSavedLayers &&
           IsKnownSymbolCode(cell.symbol);
}

bool IsGridSize(int32_t size) {
    return size >= 1 && size <= Field::kMaxGridSize;
}

// Entries joined with a separator; the inverse of joining, so that an empty
// text is one empty entry.
std::vector<std::string> SplitEntries(const std::string& text, char separator) {
    std::vector<std::string> entries = kol::SplitString(text, separator);
    if (entries.empty()) {
        entries.emplace_back();
    }
    return entries;
}

// A float written with enough digits to read back as the same float.
std::string ExactFloatText(float value) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(std::numeric_limits<float>::max_digits10);
    text << value;
    return text.str();
}

}  // namespace

kol::RefCounterPtr<Field> Field::FromLevel(const kol::XmlNode& level,
                                           const std::vector<SymbolCode>& symbols) {
    kol::RefCounterPtr<Field> field(new Field);
    field->symbols_ = symbols;
    // Appending Empty means a level's list keeps the trailing empty code that the saved-list check
    // allows.
    field->symbols_.push_back(Symbol::Empty);
    kol::RefCounterPtr<kol::XmlNode> child;
    if (!level.FindChild("Field", child)) {
        // Only "Field" is required; "Balls" and "State" are optional.
        kol::RaiseXmlNodeError(level, "Field");
    }
    field->ReadLevelCells(*child);
    if (level.FindChild("Balls", child)) {
        field->ReadBallsEntries(*child);
    }
    if (level.FindChild("State", child)) {
        field->minigame_ = child->GetIntAttribute("minigame", 0) != 0;
    }
    // Border cells come last, because each mask depends on all the real cells already being in
    // place.
    field->AddBorderCells();
    return field;
}

kol::RefCounterPtr<Field> Field::Clone(const Field& source, const std::vector<SymbolCode>& symbols,
                                       SymbolCode extra) {
    // The extra code takes the last slot of the list, where a level's list has Empty, so a cloned
    // list contains only codes the generators can drop.
    if (!IsGeneratorSymbolList(symbols) || !IsGeneratorSymbol(extra)) {
        kol::ThrowInvalidArgument("Field::Clone");
    }
    kol::RefCounterPtr<Field> field(new Field);
    field->minigame_ = source.minigame_;
    field->generateDelay_ = source.generateDelay_;
    field->speedUpThreshold_ = source.speedUpThreshold_;
    field->speedUpCoefficient_ = source.speedUpCoefficient_;
    field->symbols_ = symbols;
    field->symbols_.push_back(extra);
    // The grid has the same dimensions, so every slot copies one-to-one. Border cells are copied
    // too, because CopyForPlay keeps the negative tile.
    field->ResizeGrid(source.width_, source.height_);
    for (const kol::RefCounterPtr<Cell>& cell : source.grid_) {
        if (cell) {
            field->PutCell(Cell::CopyForPlay(*cell));
        }
    }
    return field;
}

kol::RefCounterPtr<Field> Field::LoadFromXml(const kol::XmlNode& node) {
    kol::RefCounterPtr<Field> field(new Field);
    field->populated_ = node.GetBool("Populated", false);
    const int32_t width = node.GetInt("Width", 0);
    const int32_t height = node.GetInt("Height", 0);
    // Both sizes are checked before ResizeGrid, and the grid is sized before ReadSavedCells, which
    // compares the entry count with the grid size.
    if (!IsGridSize(width) || !IsGridSize(height)) {
        kol::RaiseXmlNodeError(node, "WidthOrHeight");
    }
    field->minigame_ = node.GetBool("Minigame", false);
    field->symbols_ = ParseIntList(0, node.GetString("Balls"));
    // The list must have exactly kSavedSymbolCount entries.
    if (!IsSavableSymbolList(field->symbols_)) {
        kol::RaiseXmlNodeError(node, "Balls");
    }
    field->generateDelay_ = node.GetFloat("BallGenerateDelay", kDefaultGenerateDelay);
    field->speedUpThreshold_ = node.GetFloat("BallGenerateSpeedUpTheshold", kDefaultSpeedUpThreshold);
    field->speedUpCoefficient_ = node.GetFloat("BallGenerateSpeedUpCoef", kDefaultSpeedUpCoefficient);
    field->CheckGenerationSettings(node);
    field->ResizeGrid(width, height);
    field->ReadSavedCells(node);
    field->ReadSavedStartingJokers(node);
    return field;
}

void Field::SaveToXml(kol::XmlNode& node) const {
    // Both checks run before the first write to the node.
    CheckSavedContent(node);
    std::vector<std::string> cells;
    for (const kol::RefCounterPtr<Cell>& cell : grid_) {
        // An empty slot saves as an empty entry, so a 3 × 2 grid always writes 6 entries joined by
        // 5 separators.
        cells.push_back(cell ? cell->ToSaveString() : std::string());
    }
    std::vector<std::string> startingJokers;
    for (const CellPosition& position : startingJokers_) {
        startingJokers.push_back(position.ToString());
    }
    node.SetBool("Populated", populated_);
    node.SetInt("Width", width_);
    node.SetInt("Height", height_);
    node.SetBool("Minigame", minigame_);
    node.SetString("Balls", JoinIntList(symbols_));
    // These keys, including their spelling, must match the ones LoadFromXml reads.
    node.SetString("BallGenerateDelay", ExactFloatText(generateDelay_));
    node.SetString("BallGenerateSpeedUpTheshold", ExactFloatText(speedUpThreshold_));
    node.SetString("BallGenerateSpeedUpCoef", ExactFloatText(speedUpCoefficient_));
    node.SetString("Cells", kol::JoinStrings(cells, ";"));
    node.SetString("StartingJokers", kol::JoinStrings(startingJokers, ";"));
}

Cell* Field::FindCellIf(const CellPosition& position, const CellTest& test) const {
    Cell* cell = GetCellAt(position);
    // Returns null both for an empty slot and for a cell that fails the test.
    return cell != nullptr && test.Test(*cell, *this) ? cell : nullptr;
}

// Because the grid is row-major, the first match is the leftmost one in the topmost row that has
// one.
Cell* Field::FindFirstCell(const CellTest& test) const {
    for (const kol::RefCounterPtr<Cell>& cell : grid_) {
        if (cell && test.Test(*cell, *this)) {
            return cell.Get();
        }
    }
    return nullptr;
}

int32_t Field::CountRemainingTiles() const {
    int32_t count = 0;
    for (const kol::RefCounterPtr<Cell>& cell : grid_) {
        // This counts cells, not layers: a single cell with 3 layers counts as 1.
        if (cell && cell->IsReal() && cell->tile >= 1) {
            ++count;
        }
    }
    return count;
}

bool Field::CanDropStone() const {
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            const Cell* cell = GetCell({x, y});
            // A generator counts only if a real cell lies directly below it.
            if (cell != nullptr && cell->IsReal() && cell->generator && IsRealCellAt({x, y + 1})) {
                return true;
            }
        }
    }
    return false;
}

// Reach spreads only downward, so one pass from the top row down finds it.
std::vector<CellPosition> Field::FindCellsOutOfReach() const {
    std::vector<bool> reached(grid_.size(), false);
    const auto reachedAt = [&](const CellPosition& position) {
        return Contains(position) && reached[SlotOf(position)];
    };
    std::vector<CellPosition> outOfReach;
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            const Cell* cell = GetCell({x, y});
            if (cell == nullptr || !cell->IsReal()) {
                continue;
            }
            // A cell is reached if it is a generator, or if any of the three cells above it
            // (up-left, up, up-right) is reached. Since rows are handled top to bottom, those
            // three are already final. A generator at (2,0) reaches (1,1), (2,1) and (3,1).
            reached[SlotOf({x, y})] = cell->generator || reachedAt({x - 1, y - 1}) || reachedAt({x, y - 1}) ||
                                      reachedAt({x + 1, y - 1});
            if (!reached[SlotOf({x, y})]) {
                outOfReach.push_back({x, y});
            }
        }
    }
    return outOfReach;
}

int32_t Field::GetHighestTileLevel() const {
    // Returns -1 when the field has no real cell.
    int32_t highest = -1;
    for (const kol::RefCounterPtr<Cell>& cell : grid_) {
        if (cell && cell->IsReal()) {
            highest = std::max(highest, cell->tile);
        }
    }
    return highest;
}

float Field::ComputeGenerationDelay() const {
    // The playing area without the margins; a board too small to have one
    // generates at the base pace.
    const int32_t area = (width_ - 2) * (height_ - 2);
    if (area <= 0) {
        return generateDelay_;
    }
    int32_t filled = 0;
    for (const kol::RefCounterPtr<Cell>& cell : grid_) {
        // Any cell with a symbol counts as filled, including a building stone.
        if (cell && cell->symbol != Symbol::Empty) {
            ++filled;
        }
    }
    // For example, on a 10 × 9 grid the area is 56; 13 filled cells give a fill of 14/56 = 0.25.
    // With a threshold of 0.5 and a coefficient of 2, the divisor is 2 × 0.5 / 0.25 + 1 = 5, so
    // the delay is divided by 5. The +1 keeps fill above 0, so the division is always defined.
    const float fill = static_cast<float>(filled + 1) / static_cast<float>(area);
    if (speedUpThreshold_ > fill) {
        return generateDelay_ / (speedUpCoefficient_ * speedUpThreshold_ / fill + 1.0f);
    }
    return generateDelay_;
}

void Field::ReadLevelCells(const kol::XmlNode& cells) {
    const int fieldWidth = cells.GetIntAttribute("field_width", 0);
    const int fieldHeight = cells.GetIntAttribute("field_height", 0);
    // The margins add two columns and a row; the grid must fit the saved form.
    if (fieldWidth < 0 || fieldHeight < 0 || fieldWidth > kMaxGridSize - 2 ||
        fieldHeight > kMaxGridSize - 1) {
        kol::RaiseXmlNodeError(cells, "WidthOrHeight");
    }
    // A field_width of 8 and a field_height of 7 give a 10 × 8 grid.
    ResizeGrid(fieldWidth + 2, fieldHeight + 1);
    for (kol::RefCounterPtr<kol::XmlNode> element = cells.GetFirstChildElement(); element;
         element = element->GetNextSiblingElement()) {
        const kol::RefCounterPtr<Cell> cell = Cell::FromLevelElement(*element);
        // Cells outside the grid are dropped. A later element at the same position replaces an
        // earlier one.
        if (Contains(cell->GetPosition())) {
            PutCell(cell);
        }
    }
}

void Field::ReadBallsEntries(const kol::XmlNode& balls) {
    for (kol::RefCounterPtr<kol::XmlNode> entry = balls.GetFirstChildElement(); entry;
         entry = entry->GetNextSiblingElement()) {
        // An entry whose position holds no cell is skipped.
        if (Cell* cell = GetCellAt({entry->GetIntAttribute("x", 0), entry->GetIntAttribute("y", 0)})) {
            cell->ReadBallsEntry(*entry);
        }
    }
}

void Field::ReadSavedCells(const kol::XmlNode& node) {
    const std::vector<std::string> entries = SplitEntries(node.GetString("Cells"), ';');
    // A 3 × 2 grid needs exactly 6 entries.
    if (entries.size() != grid_.size()) {
        kol::RaiseXmlNodeError(node, "Cells");
    }
    for (size_t slot = 0; slot < entries.size(); ++slot) {
        if (entries[slot].empty()) {
            continue;
        }
        // With a width of 3, slot 7 maps to (1,2).
        const CellPosition position{static_cast<int32_t>(slot % static_cast<size_t>(width_)),
                                    static_cast<int32_t>(slot / static_cast<size_t>(width_))};
        const kol::RefCounterPtr<Cell> cell = Cell::FromSaveString(entries[slot], position);
        if (!IsSavableCell(*cell)) {
            kol::RaiseXmlNodeError(node, "Cells");
        }
        PutCell(cell);
    }
}

void Field::ReadSavedStartingJokers(const kol::XmlNode& node) {
    // An entry that does not parse is skipped, and duplicate positions collapse into one in the
    // set.
    for (const std::string& entry : kol::SplitString(node.GetString("StartingJokers"), ';')) {
        CellPosition position;
        // One outside the grid is dropped by the match logic when the jokers fire.
        if (ParseCellPosition(entry, position)) {
            startingJokers_.insert(position);
        }
    }
}

// Each test below is written negated, so a NaN read from the save fails it as well.
void Field::CheckGenerationSettings(const kol::XmlNode& node) const {
    // Timed generation divides by the delay, and the speed-up must keep the
    // delay formula's divisor at 1 or more.
    if (!(generateDelay_ > 0.0f)) {
        kol::RaiseXmlNodeError(node, "BallGenerateDelay");
    }
    if (!(speedUpThreshold_ >= 0.0f)) {
        kol::RaiseXmlNodeError(node, "BallGenerateSpeedUpTheshold");
    }
    if (!(speedUpCoefficient_ >= 0.0f)) {
        kol::RaiseXmlNodeError(node, "BallGenerateSpeedUpCoef");
    }
}

void Field::CheckSavedContent(const kol::XmlNode& node) const {
    if (!IsSavableSymbolList(symbols_)) {
        kol::RaiseXmlNodeError(node, "Balls");
    }
    for (const kol::RefCounterPtr<Cell>& cell : grid_) {
        if (cell && !IsSavableCell(*cell)) {
            kol::RaiseXmlNodeError(node, "Cells");
        }
    }
}

void Field::ResizeGrid(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    // Every slot is reset to null, which drops the grid's references to the previous cells.
    grid_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), nullptr);
}

void Field::PutCell(const kol::RefCounterPtr<Cell>& cell) {
    // The position must lie inside the grid; there is no check here. Callers either test Contains
    // or take positions from the grid itself.
    grid_[SlotOf(cell->GetPosition())] = cell;
}

void Field::AddBorderCells() {
    for (int32_t y = 0; y < height_; ++y) {
        for (int32_t x = 0; x < width_; ++x) {
            const CellPosition position{x, y};
            // Only empty slots receive border cells.
            if (GetCell(position)) {
                continue;
            }
            const int32_t mask = ComputeBorderMask(position);
            // A slot with no real neighbour stays null.
            if (mask != 0) {
                PutCell(Cell::MakeBorder(position, mask));
            }
        }
    }
}

int32_t Field::ComputeBorderMask(const CellPosition& position) const {
    const auto real = [&](int32_t dx, int32_t dy) { return IsRealCellAt(position + CellPosition{dx, dy}); };
    const bool left = real(-1, 0);
    const bool right = real(1, 0);
    const bool upper = real(0, -1);
    const bool lower = real(0, 1);
    int32_t mask = 0;
    mask |= left ? Cell::BorderLeft : 0;
    // A diagonal bit is set only when neither straight neighbour beside that corner is real. A
    // slot whose only real neighbour is at (x-1, y+1) gets mask 0x02, which becomes tile -2.
    mask |= real(-1, 1) && !lower && !left ? Cell::BorderLowerLeft : 0;
    mask |= lower ? Cell::BorderLower : 0;
    mask |= real(1, 1) && !lower && !right ? Cell::BorderLowerRight : 0;
    mask |= right ? Cell::BorderRight : 0;
    mask |= real(1, -1) && !upper && !right ? Cell::BorderUpperRight : 0;
    mask |= upper ? Cell::BorderUpper : 0;
    mask |= real(-1, -1) && !upper && !left ? Cell::BorderUpperLeft : 0;
    return mask;
}

// Both an empty slot and a border cell give false.
bool Field::IsRealCellAt(const CellPosition& position) const {
    const Cell* cell = GetCellAt(position);
    return cell != nullptr && cell->IsReal();
}

}  // namespace Ombrion
