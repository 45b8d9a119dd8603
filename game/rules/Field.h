#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "game/rules/Cell.h"
#include "game/rules/CellPosition.h"
#include "game/rules/CellTest.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion {

// The board of one level: a grid of cells with one margin column on each side
// and one margin row, the symbols that generators draw from, the jokers
// waiting to fire and the pace of timed generation. An empty slot is a hole.
class Field : public kol::RefCounter {
public:
    // The grid's width and height, margins included, lie in 1 to this.
    static constexpr int32_t kMaxGridSize = 100;
    // The saved symbol list holds the resource symbols, a plain symbol and the bonus symbol.
    static constexpr size_t kSavedSymbolCount = 5;
    // Tile layers and chains a saved cell may carry.
    static constexpr int32_t kMaxSavedLayers = Cell::kMaxLayers;
    static constexpr float kDefaultGenerateDelay = 1.0f;
    static constexpr float kDefaultSpeedUpThreshold = 0.33333334f;
    static constexpr float kDefaultSpeedUpCoefficient = 1.0f;

    // The board of a level document, read from its children "Field" (the
    // grid's size and the cells), "Balls" (chains and building stones) and
    // "State" (the minigame flag); the slots next to real cells get border
    // cells. The symbols are followed by the code 0. Throws the XML node error
    // when "Field" is missing or the grid would not fit the saved form.
    static kol::RefCounterPtr<Field> FromLevel(const kol::XmlNode& level,
                                               const std::vector<SymbolCode>& symbols);
    // The playing copy of a board: its size, mode and generation settings and
    // a fresh copy of every cell, with the given symbols followed by the extra
    // code. Not populated, no starting jokers. Throws kol::Exception (invalid
    // argument) unless every code, the extra one too, is one generators may drop.
    static kol::RefCounterPtr<Field> Clone(const Field& source, const std::vector<SymbolCode>& symbols,
                                           SymbolCode extra);

    // A field saved by SaveToXml. The saved field is player data: sizes, the
    // symbol list, the generation settings and every cell are checked, and a
    // bad one throws the XML node error naming its key ("WidthOrHeight",
    // "Balls", ...), or the cell's own error for a malformed cell. Starting
    // jokers that do not parse are skipped; those outside the grid are kept
    // for the match logic, which drops them when the jokers fire.
    static kol::RefCounterPtr<Field> LoadFromXml(const kol::XmlNode& node);
    // Writes the saved form into children of the node. A field that
    // LoadFromXml would refuse is not written: the same error is thrown before
    // anything changes.
    void SaveToXml(kol::XmlNode& node) const;

    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    bool Contains(const CellPosition& position) const {
        return position.x >= 0 && position.x < width_ && position.y >= 0 && position.y < height_;
    }

    // The cell in a slot, null for a hole; the position must lie inside the grid.
    Cell* GetCell(const CellPosition& position) const { return grid_[SlotOf(position)].Get(); }
    // The cell in a slot, null for a hole or a position outside the grid.
    Cell* GetCellAt(const CellPosition& position) const {
        return Contains(position) ? GetCell(position) : nullptr;
    }
    // The slot of a position inside the grid: x + y × width.
    size_t SlotOf(const CellPosition& position) const {
        return static_cast<size_t>(position.y) * static_cast<size_t>(width_) +
               static_cast<size_t>(position.x);
    }
    size_t GetSlotCount() const { return grid_.size(); }
    // The cell at the position when there is one and it passes the test.
    Cell* FindCellIf(const CellPosition& position, const CellTest& test) const;
    // The first cell in slot order (rows from the top, each from the left) that passes the test.
    Cell* FindFirstCell(const CellTest& test) const;
    // Real cells with at least one tile layer left.
    int32_t CountRemainingTiles() const;
    // The highest tile counter of the real cells; -1 on a board without any.
    int32_t GetHighestTileLevel() const;
    // Whether some generator has a real cell straight below: only such a
    // generator can drop the stone that ends an adventure level.
    bool CanDropStone() const;
    // The real cells that no symbol from a generator can fall into, straight
    // down or diagonally, even once every chain and building stone is gone;
    // rows from the top, each from the left.
    std::vector<CellPosition> FindCellsOutOfReach() const;

    // Seconds between timed generations: shorter while the board is less full
    // than the speed-up threshold.
    float ComputeGenerationDelay() const;

    bool IsPopulated() const { return populated_; }
    void SetPopulated(bool populated) { populated_ = populated; }
    bool IsMinigame() const { return minigame_; }
    const std::vector<SymbolCode>& GetSymbols() const { return symbols_; }
    void SetSymbols(const std::vector<SymbolCode>& symbols) { symbols_ = symbols; }
    CellPositionSet& GetStartingJokers() { return startingJokers_; }
    const CellPositionSet& GetStartingJokers() const { return startingJokers_; }
    float GetGenerateDelay() const { return generateDelay_; }
    // The pace of timed generation: the delay, the fill below which it speeds
    // up and the factor of the speed-up.
    void SetGenerationSettings(float delay, float speedUpThreshold, float speedUpCoefficient) {
        generateDelay_ = delay;
        speedUpThreshold_ = speedUpThreshold;
        speedUpCoefficient_ = speedUpCoefficient;
    }
    float GetSpeedUpThreshold() const { return speedUpThreshold_; }
    float GetSpeedUpCoefficient() const { return speedUpCoefficient_; }

private:
    Field() = default;

    void ReadLevelCells(const kol::XmlNode& cells);
    void ReadBallsEntries(const kol::XmlNode& balls);
    void ReadSavedCells(const kol::XmlNode& node);
    void ReadSavedStartingJokers(const kol::XmlNode& node);
    void CheckGenerationSettings(const kol::XmlNode& node) const;
    void CheckSavedContent(const kol::XmlNode& node) const;

    void ResizeGrid(int32_t width, int32_t height);
    void PutCell(const kol::RefCounterPtr<Cell>& cell);
    void AddBorderCells();
    int32_t ComputeBorderMask(const CellPosition& position) const;
    bool IsRealCellAt(const CellPosition& position) const;

    bool populated_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    bool minigame_ = false;
    std::vector<SymbolCode> symbols_;
    std::vector<kol::RefCounterPtr<Cell>> grid_;
    CellPositionSet startingJokers_;
    float generateDelay_ = kDefaultGenerateDelay;
    float speedUpThreshold_ = kDefaultSpeedUpThreshold;
    float speedUpCoefficient_ = kDefaultSpeedUpCoefficient;
};

}  // namespace Ombrion
