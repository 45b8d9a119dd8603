#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "game/rules/CellPosition.h"

namespace Ombrion {

class Field;

// The three random zigzag paths of a bolt from its target cell. Each step
// grows one path by one or two cells onto a cell no step has used; a
// two-cell step jumps over the cell between, which is used up without being
// struck. The directions are drawn from the engine's random generator.
class BoltPaths {
public:
    static constexpr size_t kPathCount = 3;

    // One accepted step: from the path's last cell, length cells along direction.
    struct Step {
        CellPosition from;
        int32_t length = 0;
        CellPosition direction;

        CellPosition GetTarget() const { return from + length * direction; }
    };

    // Every path starts at the target; one random exchange among the four
    // main directions decides which three of them the paths follow.
    explicit BoltPaths(const CellPosition& target);

    // Grows one path by a step onto a free cell of the field; none when five
    // tries of three directions each find no such cell.
    std::optional<Step> ChooseStep(const Field& field);

    const std::array<std::vector<CellPosition>, kPathCount>& GetPaths() const { return paths_; }
    // The cells used by the paths, the jumped ones included.
    const CellPositionSet& GetTaken() const { return taken_; }

private:
    CellPosition DrawDirection(size_t path, size_t tryIndex) const;

    std::array<std::vector<CellPosition>, kPathCount> paths_;
    std::array<CellPosition, 4> directions_{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    CellPositionSet taken_;
};

}  // namespace Ombrion
