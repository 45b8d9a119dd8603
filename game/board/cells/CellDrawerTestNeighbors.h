#pragma once

#include "game/board/field/CellDrawerTest.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// The border pieces that a point running along the board's outline in the
// direction (each step -1, 0 or 1) lights from the cell it is in: the two
// border cells beside its edge of the outline.
class CellDrawerTestNeighbors : public CellDrawerTest {
public:
    CellDrawerTestNeighbors(const CellPosition& cell, const CellPosition& direction)
        : cell_(cell), direction_(direction) {}

    // True for a border drawer of a cell at one of the places of the direction.
    bool Test(const CellDrawer& drawer) const override;

private:
    CellPosition cell_;
    CellPosition direction_;
};

}  // namespace Ombrion
