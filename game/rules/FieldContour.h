#pragma once

#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "game/rules/CellPosition.h"

namespace Ombrion {

// The outline of a field's playing area as a closed polygon of corner points
// in cell coordinates (the last point connects back to the first).
class FieldContour : public kol::RefCounter {
public:
    // Takes a traced outline and keeps its corners: diagonal steps become
    // stair steps, the tip of a one-cell-wide spike gets two corners, and
    // points in the middle of straight runs go.
    explicit FieldContour(const std::vector<CellPosition>& outline);

    // One point per corner, each pushed outward by offset (0.5 turns the
    // corners of the cell centres into the corners of the cells' outer edges).
    void GetPoints(std::vector<kol::FloatPoint>& out, float offset) const;

private:
    std::vector<CellPosition> corners_;
};

}  // namespace Ombrion
