#pragma once

#include <compare>
#include <cstdint>
#include <set>
#include <string>

namespace Ombrion {

// A cell's place in the grid: x is the column from the left, y the row from
// the top (below is y + 1). Also used as a step between cells.
struct CellPosition {
    int32_t x = 0;
    int32_t y = 0;

    // The decimal x, ", " and the decimal y.
    std::string ToString() const;

    friend bool operator==(const CellPosition&, const CellPosition&) = default;
    // Column first, then row: a set runs column by column, top to bottom.
    friend auto operator<=>(const CellPosition&, const CellPosition&) = default;

    friend CellPosition operator+(const CellPosition& a, const CellPosition& b) {
        return {a.x + b.x, a.y + b.y};
    }
    friend CellPosition operator-(const CellPosition& a, const CellPosition& b) {
        return {a.x - b.x, a.y - b.y};
    }
    friend CellPosition operator-(const CellPosition& a) { return {-a.x, -a.y}; }
    friend CellPosition operator*(int32_t factor, const CellPosition& a) {
        return {factor * a.x, factor * a.y};
    }
};

using CellPositionSet = std::set<CellPosition>;

struct CellPositionPair {
    CellPosition from;
    CellPosition to;
};

// Reads two integers separated by a comma ("3,4" or "3, 4"). The position is
// written as parsing goes, so a failure may leave x changed.
bool ParseCellPosition(const std::string& text, CellPosition& out);

// Same row, columns one apart.
bool IsHorizontalNeighbour(const CellPosition& a, const CellPosition& b);

}  // namespace Ombrion
