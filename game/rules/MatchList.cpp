/*
 * Keeps the lines of one swap or search pass sorted, and reads them back as cells, groups and
 * trail starts. AddLine puts each line at its sorted place and skips one with the same ends.
 * DropHeldBackLines then thins the list, and the query methods walk the lines that remain.
 */
#include "game/rules/MatchList.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "game/rules/Field.h"

namespace Ombrion {

namespace {

// Halves the sum of the ends: a line from (2,3) to (5,3) has its middle at (3.5,3).
kol::FloatPoint Middle(const MatchLine& line) {
    return {static_cast<float>(line.from.x + line.to.x) / 2.0f,
            static_cast<float>(line.from.y + line.to.y) / 2.0f};
}

}  // namespace

void MatchList::AddLine(const CellPosition& from, const CellPosition& to, bool nearUnsettled) {
    const Cell* cell = field_.GetCellAt(from);
    const MatchLine line{from, to, cell != nullptr ? cell->symbol : Symbol::Empty, nearUnsettled};
    // The first line not ordered before the new one; if the new one is not ordered before it
    // either, both have the same ends, and the line recorded first keeps its symbol.
    const auto place = std::lower_bound(lines_.begin(), lines_.end(), line, LineOrder());
    if (place == lines_.end() || LineOrder()(line, *place)) {
        lines_.insert(place, line);
    }
}

void MatchList::DropHeldBackLines() {
    for (auto line = lines_.begin(); line != lines_.end();) {
        if (!line->nearUnsettled) {
            ++line;
            continue;
        }
        for (auto later = std::next(line); later != lines_.end();) {
            // Erasing returns the following line, so the loop steps past lines of other symbols
            // only; the flagged line itself is erased afterwards.
            later = later->symbol == line->symbol ? lines_.erase(later) : std::next(later);
        }
        line = lines_.erase(line);
    }
}

CellPositionSet MatchList::CollectCells() const {
    CellPositionSet cells;
    for (const MatchLine& line : lines_) {
        ForEachLineCell(line, [&](const CellPosition& position) { cells.insert(position); });
    }
    return cells;
}

int32_t MatchList::CountCells() const {
    int32_t count = 0;
    // ForEachCell skips positions on earlier lines, so a cell where two lines cross counts once.
    ForEachCell([&](const CellPosition&) { ++count; });
    return count;
}

std::set<SymbolCode> MatchList::GetGroupIds() const {
    std::set<SymbolCode> ids;
    for (const MatchLine& line : lines_) {
        ids.insert(line.symbol);
    }
    return ids;
}

int32_t MatchList::GetGroupCells(SymbolCode symbol, CellPositionSet& out) const {
    out.clear();
    for (const MatchLine& line : lines_) {
        if (line.symbol == symbol) {
            ForEachLineCell(line, [&](const CellPosition& position) { out.insert(position); });
        }
    }
    return static_cast<int32_t>(out.size());
}

kol::FloatPoint MatchList::GetGroupCenter(SymbolCode symbol) const {
    std::vector<const MatchLine*> group;
    for (const MatchLine& line : lines_) {
        if (line.symbol == symbol && group.size() < 2) {
            group.push_back(&line);
        }
    }
    if (group.empty()) {
        return {0.0f, 0.0f};
    }
    if (group.size() == 1) {
        return Middle(*group[0]);
    }
    const MatchLine& first = *group[0];
    const MatchLine& second = *group[1];
    if (first.IsHorizontal() != second.IsHorizontal()) {
        const MatchLine& vertical = first.IsHorizontal() ? second : first;
        const MatchLine& horizontal = first.IsHorizontal() ? first : second;
        // The crossing cell lies in the vertical line's column and the horizontal line's row.
        return {static_cast<float>(vertical.from.x), static_cast<float>(horizontal.from.y)};
    }
    const kol::FloatPoint a = Middle(first);
    const kol::FloatPoint b = Middle(second);
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
}

}  // namespace Ombrion
