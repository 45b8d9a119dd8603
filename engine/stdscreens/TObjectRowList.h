#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/stdscreens/ScrollWindow.h"
#include "engine/ui/TObject.h"
#include "engine/ui/TObjectList.h"

namespace kol {

// Where the object's graphic stands: the sum of its placement's position slots.
FloatPoint GetPlacedPosition(TObject& object);

// A clone of the template whose graphic stands at the point, given in the
// first position slot alone.
template <typename T>
RefCounterPtr<T> CloneAt(T& pattern, const FloatPoint& position) {
    const RefCounterPtr<TObject> clone = pattern.Clone();
    auto* typed = dynamic_cast<T*>(clone.Get());
    ObjectPlacement& placement = typed->GetGraphic()->GetPlacement();
    placement.positions = {};
    placement.positions[0] = position;
    return RefCounterPtr<T>(typed);
}

// Clones of the template for the rows from the first on, row r standing r
// pitches below the template.
template <typename T>
std::vector<RefCounterPtr<T>> CloneRows(T& pattern, int first, int count, float pitch) {
    const FloatPoint at = GetPlacedPosition(pattern);
    std::vector<RefCounterPtr<T>> rows;
    for (int row = first; row < first + count; ++row) {
        rows.push_back(CloneAt(pattern, {at.x, at.y + static_cast<float>(row) * pitch}));
    }
    return rows;
}

// The rows of a list, one for each item, made of clones of template objects
// (its columns: a check box, a text ...) that stand a pitch apart in an
// object list in the templates' place. A scrolled list shows a window of
// them, moved up so that the window's first row stands where the list's
// first row stood.
class TObjectRowList {
public:
    TObjectRowList() = default;
    TObjectRowList(const TObjectRowList&) = delete;
    TObjectRowList& operator=(const TObjectRowList&) = delete;

    // Takes the templates out of the list and puts the rows in at its end,
    // column after column; a null template leaves its column empty. Rows
    // built before are taken out first.
    void Build(TObjectList& list, const std::vector<TObject*>& templates, int itemCount, float pitch);
    // Takes the rows out of their list.
    void Clear();

    int GetRowCount() const { return rowCount_; }
    // The row's object of the column; null in an empty column.
    template <typename T>
    T* Get(int row, size_t column) const {
        const std::vector<RefCounterPtr<TObject>>& cells = columns_.at(column);
        return cells.empty() ? nullptr : static_cast<T*>(cells.at(static_cast<size_t>(row)).Get());
    }
    // Enables the rows of the window's items, moved up by the window's top,
    // and disables every other row.
    void ShowWindow(const ScrollWindow& window);

private:
    TObjectList* list_ = nullptr;
    float pitch_ = 0.0f;
    int rowCount_ = 0;
    std::vector<std::vector<RefCounterPtr<TObject>>> columns_;
};

}  // namespace kol
