/*
 * Reads where the board lies from the play log and turns board cells into layout points that a
 * test can drag between.
 */
#include "game/shell/testing/BoardPlacement.h"

#include <regex>
#include <vector>

#include "game/shell/testing/LoggedBoard.h"

namespace Ombrion::testing {

std::optional<BoardPlacement> BoardPlacement::ReadLast(const std::string& log) {
    static const std::regex placement(
        "\\(([-0-9.]+), ([-0-9.]+)\\) of the screen, in cells of ([0-9.]+) x ([0-9.]+)\\.");
    // Only the placement told last counts, and its line must match the pattern in full, or nothing
    // is answered.
    const std::vector<std::string> ends = FindLineEnds(log, "The board's grid starts at ");
    std::smatch parts;
    if (ends.empty() || !std::regex_match(ends.back(), parts, placement)) {
        return std::nullopt;
    }
    return BoardPlacement{std::stof(parts[1].str()), std::stof(parts[2].str()), std::stof(parts[3].str()),
                          std::stof(parts[4].str())};
}

LayoutPoint BoardPlacement::GetCellCentre(const CellPosition& cell) const {
    // A cell's centre lies half a cell in: with left 100 and cellWidth 40, cell x 2 gives 100 +
    // 2.5 * 40 = 200.
    return {left + (static_cast<float>(cell.x) + 0.5f) * cellWidth,
            top + (static_cast<float>(cell.y) + 0.5f) * cellHeight};
}

}  // namespace Ombrion::testing
