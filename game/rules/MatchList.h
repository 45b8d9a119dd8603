#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "game/rules/CellPosition.h"
#include "game/rules/SymbolCode.h"

namespace Ombrion {

class Field;

// A straight run of cells from `from` to `to` inclusive, `from` left of or
// above `to`. The symbol is the code the cell at `from` held when the line was
// recorded (the line's group).
struct MatchLine {
    CellPosition from;
    CellPosition to;
    SymbolCode symbol = Symbol::Empty;
    // A cell counted forward from the line's centre lies next to a cell that is not at rest.
    bool nearUnsettled = false;

    bool IsHorizontal() const { return from.y == to.y; }
    bool Contains(const CellPosition& position) const {
        return position.x >= std::min(from.x, to.x) && position.x <= std::max(from.x, to.x) &&
               position.y >= std::min(from.y, to.y) && position.y <= std::max(from.y, to.y);
    }
};

// Calls visit with every position of the line, from `from` to `to` in unit steps.
template <typename Visit>
void ForEachLineCell(const MatchLine& line, Visit visit) {
    const CellPosition delta = line.to - line.from;
    const CellPosition step{(delta.x > 0) - (delta.x < 0), (delta.y > 0) - (delta.y < 0)};
    CellPosition position = line.from;
    visit(position);
    while (position != line.to) {
        position = position + step;
        visit(position);
    }
}

// The lines of one swap or one search pass, ordered by from.x, from.y, to.x,
// to.y; a line with the same ends as one already present is not added again.
// Refers to its field without holding it. The lines are kept in a sorted
// vector, so that a list that is cleared and filled again allocates nothing.
class MatchList {
public:
    struct LineOrder {
        bool operator()(const MatchLine& a, const MatchLine& b) const {
            return std::tie(a.from, a.to) < std::tie(b.from, b.to);
        }
    };
    using Lines = std::vector<MatchLine>;

    explicit MatchList(const Field& field) : field_(field) {}

    const Field& GetField() const { return field_; }
    const Lines& GetLines() const { return lines_; }
    bool IsEmpty() const { return lines_.empty(); }
    void Clear() { lines_.clear(); }

    // Records a line; its symbol is read from the cell at `from` (0 outside the grid or on a hole).
    void AddLine(const CellPosition& from, const CellPosition& to, bool nearUnsettled);
    // Every line flagged near an unsettled cell goes, together with every
    // later line of the same symbol; earlier lines of that symbol stay.
    void DropHeldBackLines();

    // Every position on every line.
    CellPositionSet CollectCells() const;
    int32_t CountCells() const;
    // Calls visit once with every distinct position on the lines, line by line.
    template <typename Visit>
    void ForEachCell(Visit visit) const {
        for (auto line = lines_.begin(); line != lines_.end(); ++line) {
            ForEachLineCell(*line, [&](const CellPosition& position) {
                const auto onEarlierLine = [&](const MatchLine& earlier) {
                    return earlier.Contains(position);
                };
                if (std::none_of(lines_.begin(), line, onEarlierLine)) {
                    visit(position);
                }
            });
        }
    }
    // The distinct symbols of the lines.
    std::set<SymbolCode> GetGroupIds() const;
    // The distinct positions on the lines of one symbol; returns their number.
    int32_t GetGroupCells(SymbolCode symbol, CellPositionSet& out) const;
    // Where a group's trail starts: the middle of its line, the crossing cell
    // of a horizontal and a vertical line, or the average of two parallel
    // lines' middles; only the group's first two lines count.
    kol::FloatPoint GetGroupCenter(SymbolCode symbol) const;

private:
    const Field& field_;
    Lines lines_;
};

}  // namespace Ombrion
