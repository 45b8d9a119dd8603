/*
 * Grows several random zigzag paths outward from one target cell, one step per call, keeping a set
 * of taken cells so no two steps land on the same cell. The constructor seeds every path with the
 * target and shuffles which main direction each path follows. Each ChooseStep call extends one
 * randomly chosen path, using DrawDirection to pick between that path's main direction and a
 * random turn.
 */
#include "game/board/tools/BoltPaths.h"

#include <utility>

#include "engine/core/base/Random.h"
#include "game/board/tools/ToolStrike.h"
#include "game/rules/Field.h"

namespace Ombrion {

namespace {

// A call to ChooseStep tries at most 5 × 3 = 15 candidate steps before giving up.
constexpr int kPasses = 5;
constexpr size_t kTriesPerPass = 3;

size_t RandomIndex(size_t count) {
    return static_cast<size_t>(kol::Random()) % count;
}

bool RandomIsOdd() {
    return (kol::Random() & 1) != 0;
}

}  // namespace

BoltPaths::BoltPaths(const CellPosition& target) {
    for (std::vector<CellPosition>& path : paths_) {
        path.push_back(target);
    }
    // The target is struck by the bolt's first segment, never by a step.
    taken_.insert(target);
    // The two indices may be equal, in which case the direction order stays as it was.
    const size_t first = RandomIndex(directions_.size());
    const size_t second = RandomIndex(directions_.size());
    std::swap(directions_[first], directions_[second]);
}

std::optional<BoltPaths::Step> BoltPaths::ChooseStep(const Field& field) {
    for (int pass = 0; pass < kPasses; ++pass) {
        const size_t path = RandomIndex(kPathCount);
        const CellPosition from = paths_[path].back();
        for (size_t tryIndex = 0; tryIndex < kTriesPerPass; ++tryIndex) {
            const CellPosition direction = DrawDirection(path, tryIndex);
            // Draws 1 or 2 out of 0–2 give a two-cell step, so two steps in three are long.
            const int32_t length = RandomIndex(3) != 0 ? 2 : 1;
            const Step step{from, length, direction};
            const CellPosition target = step.GetTarget();
            if (taken_.count(target) != 0 || !IsToolTarget(field, target)) {
                continue;
            }
            paths_[path].push_back(target);
            taken_.insert(target);
            if (length == 2) {
                // The cell jumped over by a two-cell step is marked taken too, so no later step
                // lands on it.
                taken_.insert(from + direction);
            }
            return step;
        }
    }
    return std::nullopt;
}

// Every other try keeps to the path's main direction; the tries between
// turn along a random axis, which makes the zigzag.
CellPosition BoltPaths::DrawDirection(size_t path, size_t tryIndex) const {
    // For example, a path holding only the target has size 1, so try 0 keeps the main direction
    // and try 1 turns.
    if ((paths_[path].size() + tryIndex) % 2 == 1) {
        return directions_[path];
    }
    const CellPosition axis = RandomIsOdd() ? CellPosition{1, 0} : CellPosition{0, 1};
    return (RandomIsOdd() ? 1 : -1) * axis;
}

}  // namespace Ombrion
