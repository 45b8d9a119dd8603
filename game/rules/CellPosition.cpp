/*
 * Formats and parses a cell position as two comma-separated integers, and tests whether two
 * positions are horizontally adjacent.
 */
#include "game/rules/CellPosition.h"

#include <cstdlib>
#include <vector>

#include "engine/core/base/StringUtils.h"

namespace Ombrion {

std::string CellPosition::ToString() const {
    return kol::IntToString(x) + ", " + kol::IntToString(y);
}

bool ParseCellPosition(const std::string& text, CellPosition& out) {
    const std::vector<std::string> pieces = kol::SplitString(text, ',');
    if (pieces.size() != 2) {
        return false;
    }
    // The && short-circuits, so y is never parsed when x fails.
    return kol::StringToInt(pieces[0], out.x) && kol::StringToInt(pieces[1], out.y);
}

bool IsHorizontalNeighbour(const CellPosition& a, const CellPosition& b) {
    // For example, (3,4) and (4,4) are neighbours, while (3,4) and (5,4) are not.
    return a.y == b.y && std::abs(a.x - b.x) == 1;
}

}  // namespace Ombrion
