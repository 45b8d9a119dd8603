#pragma once

#include <cstdint>

namespace Ombrion {

// The freeplay chooser's levels laid out as a grid of thumbnails in pages of
// columns, of which a page is in view. A page is numbered along its rows as a
// player reads it, and the last page keeps its whole width, so that a page
// turn always shows one page. The arithmetic of columns, scroll positions,
// pages and their bullets, kept apart from the screen that draws them.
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

    // The columns of every page, the last one's too: pages × columns shown.
    int32_t GetColumnCount() const;
    // The first visible column runs from 0 to this − 1; at least 1.
    int32_t GetPositionCount() const;
    // ceil(levels / page items): one bullet each.
    int32_t GetPageCount() const;
    // The page whose bullet shows the position: the nearest whole page.
    int32_t GetCurrentPage(int32_t position) const;
    int32_t ClampPosition(int32_t position) const;

    int32_t GetColumnOf(int32_t level) const;
    int32_t GetRowOf(int32_t level) const;
    // The level shown at the column and row, or -1 where none is.
    int32_t GetLevelAt(int32_t column, int32_t row) const;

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
