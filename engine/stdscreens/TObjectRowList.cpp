/*
 * Builds and scrolls the rows of a list made of cloned template objects. Build clones each
 * template once per item into a column, takes the templates out of the object list and appends the
 * clones. Clear takes those clones out of the list again. ShowWindow enables only the rows the
 * scroll window covers and moves them all up by the same amount.
 */
#include "engine/stdscreens/TObjectRowList.h"

namespace kol {

FloatPoint GetPlacedPosition(TObject& object) {
    return SumPlacementOffsets(object.GetGraphic()->GetPlacement().positions);
}

void TObjectRowList::Build(TObjectList& list, const std::vector<TObject*>& templates, int itemCount,
                           float pitch) {
    // Clear still uses the earlier list_, so rows from a previous Build leave the list they were
    // put into before list_ is replaced.
    Clear();
    list_ = &list;
    pitch_ = pitch;
    rowCount_ = itemCount;
    TObjectVector added;
    for (TObject* pattern : templates) {
        // A column is added even for a null template, so column indices in Get match template
        // indices.
        std::vector<RefCounterPtr<TObject>>& column = columns_.emplace_back();
        if (pattern == nullptr) {
            continue;
        }
        column = CloneRows(*pattern, 0, itemCount, pitch);
        list.Remove(*pattern);
        added.insert(added.end(), column.begin(), column.end());
    }
    list.InsertObjectsBefore(added, nullptr);
}

void TObjectRowList::Clear() {
    for (const std::vector<RefCounterPtr<TObject>>& column : columns_) {
        for (const RefCounterPtr<TObject>& cell : column) {
            list_->Remove(*cell);
        }
    }
    columns_.clear();
    rowCount_ = 0;
}

void TObjectRowList::ShowWindow(const ScrollWindow& window) {
    // Example: pitch 20 and top 3 give a shift of -60, so row 3, cloned 60 below the template,
    // lands where row 0 stood.
    const float shift = -pitch_ * static_cast<float>(window.GetTop());
    for (const std::vector<RefCounterPtr<TObject>>& column : columns_) {
        for (int row = 0; row < static_cast<int>(column.size()); ++row) {
            TObject& cell = *column[static_cast<size_t>(row)];
            const bool shown = window.Shows(row);
            cell.SetEnabled(shown);
            if (shown) {
                // Only shown rows get the new shift; hidden rows keep their old one but stay
                // disabled.
                cell.GetGraphic()->GetPlacement().translations[0].y = shift;
            }
        }
    }
}

}  // namespace kol
