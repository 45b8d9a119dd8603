#pragma once

#include <cstdint>

namespace Ombrion {

// The freeplay chooser's levels laid out as a grid of thumbnails, filled
// column by column, of which a page of columns is in view: the arithmetic of
// columns, scroll positions, pages and their bullets, kept apart from the
// screen that draws them.
class FreeplayGrid {
public:
    // levelCount levels (0 or more), columnsShown columns in view and
    // rowsPerColumn levels per column; both at least 1 (the caller checks).
    FreeplayGrid(int32_t levelCount, int32_t columnsShown, int32_t rowsPerColumn);

    int32_t GetLevelCount() const { return levelCount_; }
    int32_t GetColumnsShown() const { return columnsShown_; }
    int32_t GetRowsPerColumn() const { return rowsPerColumn_; }
    // The levels of one page: columns shown × levels per column.
    int32_t GetPageItems() const { return columnsShown_ * rowsPerColumn_; }

    int32_t GetColumnCount() const;
    // The first visible column runs from 0 to this − 1; at least 1.
    int32_t GetPositionCount() const;
    // ceil(levels / page items): one bullet each.
    int32_t GetPageCount() const;
    // The page whose bullet shows the position: the nearest whole page.
    int32_t GetCurrentPage(int32_t position) const;
    int32_t ClampPosition(int32_t position) const;

    int32_t GetColumnOf(int32_t level) const { return level / rowsPerColumn_; }
    int32_t GetRowOf(int32_t level) const { return level % rowsPerColumn_; }

    // The bullets stand bulletStep apart around the middle: bullet k at
    // (k − floor(pages / 2)) × bulletStep.
    float GetBulletX(int32_t page, float bulletStep) const;
    // The bullet nearest to x (measured like GetBulletX); may lie outside the pages.
    int32_t GetBulletAt(float x, float bulletStep) const;
    // Half the marker's travel: bulletStep × max(pages − 1, columns shown) × 0.5.
    float GetMarkerHalfWidth(float bulletStep) const;

private:
    int32_t levelCount_;
    int32_t columnsShown_;
    int32_t rowsPerColumn_;
};

}  // namespace Ombrion
