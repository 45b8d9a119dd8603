#pragma once

#include <optional>
#include <string>

#include "game/rules/CellPosition.h"

namespace Ombrion::testing {

// A point of the screen's layout, which a window shows scaled to its size.
struct LayoutPoint {
    float x;
    float y;
};

// Where a board lies on the screen, in points of the screen's layout, as the
// play log tells it: "The board's grid starts at (x, y) of the screen, in
// cells of w x h."
struct BoardPlacement {
    float left = 0.0f;
    float top = 0.0f;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;

    // The placement the log told last; nothing while it tells none.
    static std::optional<BoardPlacement> ReadLast(const std::string& log);

    LayoutPoint GetCellCentre(const CellPosition& cell) const;
};

}  // namespace Ombrion::testing
