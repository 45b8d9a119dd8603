#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/RefCounter.h"
#include "engine/core/io/XmlNode.h"
#include "game/rules/CellPosition.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion {

// The five marks a cell carries while the rules run.
enum class CellFlag : uint8_t {
    // A symbol can still arrive here from a generator or from a symbol above.
    Reachable = 0x01,
    // The symbol belongs to an accepted match and waits for removal.
    Matched = 0x02,
    // Set and cleared by the board view's build-up animation; the rules never read it.
    Appearing = 0x04,
    // A joker 401 or 402 appears here once the cell is empty and released.
    PendingJokerM4 = 0x08,
    PendingJokerM5 = 0x10,
};

// One slot of the board. A cell with a negative tile is a border cell: it
// holds the negated mask of its real neighbours (the Border* bits), never a
// symbol, and is never a generator.
class Cell : public kol::RefCounter {
public:
    // Bits of a border cell's mask, each set when that neighbour is a real cell;
    // a diagonal bit only when neither straight neighbour beside it is real.
    static constexpr int32_t BorderLeft = 0x01;
    static constexpr int32_t BorderLowerLeft = 0x02;
    static constexpr int32_t BorderLower = 0x04;
    static constexpr int32_t BorderLowerRight = 0x08;
    static constexpr int32_t BorderRight = 0x10;
    static constexpr int32_t BorderUpperRight = 0x20;
    static constexpr int32_t BorderUpper = 0x40;
    static constexpr int32_t BorderUpperLeft = 0x80;
    // The most tile layers and chains a cell carries; a level's larger values are cut to it.
    static constexpr int32_t kMaxLayers = 100;

    // An empty real cell: no generator, no tile layer, no chain.
    explicit Cell(const CellPosition& position);

    // A cell of a level's board: attributes "x", "y", "type" ("GENERATOR"
    // makes a generator) and "lock"; the tile layers come from the child
    // elements "Group", each with "tile" (default 1) counting one layer more
    // than it leaves. Missing attributes take their defaults; chains and
    // layers are kept in 0 to kMaxLayers.
    static kol::RefCounterPtr<Cell> FromLevelElement(const kol::XmlNode& element);
    // A cell from its save string (generator, tile, symbol and lock joined by
    // ","). Throws kol::Exception unless the string has exactly four pieces;
    // a piece that does not parse reads as 0.
    static kol::RefCounterPtr<Cell> FromSaveString(const std::string& text, const CellPosition& position);
    static kol::RefCounterPtr<Cell> MakeBorder(const CellPosition& position, int32_t mask);
    // The persistent part of a cell (position, generator, tile, symbol, lock);
    // holds, marks and flags start cleared.
    static kol::RefCounterPtr<Cell> CopyForPlay(const Cell& source);

    // Applies an entry of a level's "Balls" element: its "lock" replaces the
    // chains (kept in 0 to kMaxLayers), and a child "Ball" with "graph_type"
    // 3000 puts a building stone here.
    void ReadBallsEntry(const kol::XmlNode& entry);

    std::string ToSaveString() const;

    // How much a hint gains by matching this cell: 10 per chain and 2 per tile
    // layer. Reckoned in 64 bits and bounded by the weight of a cell at the
    // limits, so that no value of the fields overflows it or a sum over a board.
    int32_t HintWeight() const;

    CellPosition GetPosition() const { return {x, y}; }
    bool IsReal() const { return tile >= 0; }
    bool IsHeld() const { return busy > 0; }
    // A symbol that may be swapped: not held, not chained.
    bool IsMovable() const { return !IsHeld() && IsSymbol(symbol) && lock == 0; }
    // A real cell, not held, that holds nothing.
    bool IsFreeAndEmpty() const { return !IsHeld() && symbol == Symbol::Empty && IsReal(); }

    bool HasFlag(CellFlag flag) const { return (flags & static_cast<uint8_t>(flag)) != 0; }
    void SetFlag(CellFlag flag) { flags |= static_cast<uint8_t>(flag); }
    void ClearFlag(CellFlag flag) { flags &= static_cast<uint8_t>(~static_cast<uint8_t>(flag)); }

    int32_t x = 0;
    int32_t y = 0;
    bool generator = false;
    // Tile layers still to remove; below 0 for a border cell.
    int32_t tile = 0;
    SymbolCode symbol = Symbol::Empty;
    // Chains on the symbol: while not 0 it cannot be swapped, and a hit removes a chain instead.
    int32_t lock = 0;
    // Holds by running animations; a held cell is left alone by every rule.
    int32_t busy = 0;
    // Scratch value of the dead-board search, 0 at all other times.
    int32_t regionMark = 0;
    uint8_t flags = 0;
};

}  // namespace Ombrion
