// The freeplay chooser's grid arithmetic: columns, scroll positions, pages,
// their bullets and the marker's travel.
#include "game/modes/FreeplayGrid.h"

#include <gtest/gtest.h>

namespace Ombrion {
namespace {

TEST(FreeplayGrid, CountsColumnsPositionsAndPages) {
    const struct {
        int32_t levels;
        int32_t columnsShown;
        int32_t rows;
        int32_t columns;
        int32_t positions;
        int32_t pages;
    } cases[] = {
        {45, 3, 3, 15, 13, 5},
        // The last page keeps its width: its last position shows it whole.
        {40, 3, 3, 15, 13, 5},
        {9, 3, 3, 3, 1, 1},
        // Fewer levels than a page: one position, one page.
        {5, 3, 3, 3, 1, 1},
        {0, 3, 3, 0, 1, 0},
        {10, 3, 3, 6, 4, 2},
        {45, 4, 2, 24, 21, 6},
        {1, 1, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        const FreeplayGrid grid(c.levels, c.columnsShown, c.rows);
        EXPECT_EQ(grid.GetColumnCount(), c.columns) << c.levels << " levels";
        EXPECT_EQ(grid.GetPositionCount(), c.positions) << c.levels << " levels";
        EXPECT_EQ(grid.GetPageCount(), c.pages) << c.levels << " levels";
        EXPECT_EQ(grid.GetPageItems(), c.columnsShown * c.rows);
    }
}

// A page is read along its rows: level 2 stands right of level 1, level 4
// under level 1, and the next page starts in its own top left slot.
TEST(FreeplayGrid, NumbersEachPageAlongItsRows) {
    const FreeplayGrid grid(40, 3, 3);
    const struct {
        int32_t level;
        int32_t column;
        int32_t row;
    } cases[] = {{0, 0, 0}, {1, 1, 0},  {2, 2, 0},  {3, 0, 1},   {8, 2, 2},
                 {9, 3, 0}, {10, 4, 0}, {12, 3, 1}, {36, 12, 0}, {39, 12, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(grid.GetColumnOf(c.level), c.column) << c.level;
        EXPECT_EQ(grid.GetRowOf(c.level), c.row) << c.level;
        EXPECT_EQ(grid.GetLevelAt(c.column, c.row), c.level) << c.level;
    }
    // The last page's slots past the last level, and slots outside the grid, hold none.
    EXPECT_EQ(grid.GetLevelAt(13, 1), -1);
    EXPECT_EQ(grid.GetLevelAt(14, 2), -1);
    EXPECT_EQ(grid.GetLevelAt(0, 3), -1);
    EXPECT_EQ(grid.GetLevelAt(-1, 0), -1);
    EXPECT_EQ(grid.GetLevelAt(0, -1), -1);
}

// Every level has a slot of its own, and every slot at most one level.
TEST(FreeplayGrid, GivesEveryLevelItsOwnSlot) {
    for (const FreeplayGrid& grid :
         {FreeplayGrid(45, 3, 3), FreeplayGrid(40, 3, 3), FreeplayGrid(45, 4, 2), FreeplayGrid(7, 2, 5)}) {
        int32_t slotsHoldingALevel = 0;
        for (int32_t column = 0; column < grid.GetColumnCount(); ++column) {
            for (int32_t row = 0; row < grid.GetRowsPerColumn(); ++row) {
                const int32_t level = grid.GetLevelAt(column, row);
                if (level < 0) {
                    continue;
                }
                ++slotsHoldingALevel;
                EXPECT_EQ(grid.GetColumnOf(level), column) << level;
                EXPECT_EQ(grid.GetRowOf(level), row) << level;
            }
        }
        EXPECT_EQ(slotsHoldingALevel, grid.GetLevelCount());
    }
}

// 45 levels: 5 bullets 18 apart around the middle; the current page is the
// nearest whole page to the first visible column.
TEST(FreeplayGrid, PlacesTheBulletsAndTellsTheCurrentPage) {
    const FreeplayGrid grid(45, 3, 3);
    const float bulletX[] = {-36.0f, -18.0f, 0.0f, 18.0f, 36.0f};
    for (int32_t page = 0; page < 5; ++page) {
        EXPECT_FLOAT_EQ(grid.GetBulletX(page, 18.0f), bulletX[page]) << page;
        EXPECT_EQ(grid.GetBulletAt(bulletX[page], 18.0f), page) << page;
        EXPECT_EQ(grid.GetBulletAt(bulletX[page] + 8.9f, 18.0f), page) << page;
        EXPECT_EQ(grid.GetBulletAt(bulletX[page] - 9.0f, 18.0f), page) << page;
    }
    const struct {
        int32_t position;
        int32_t page;
    } pages[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {9, 3}, {11, 4}, {12, 4}};
    for (const auto& c : pages) {
        EXPECT_EQ(grid.GetCurrentPage(c.position), c.page) << c.position;
    }
    // Four bullets stand at -36, -18, 0, 18: floor(4 / 2) = 2 left of the middle.
    const FreeplayGrid four(36, 3, 3);
    EXPECT_FLOAT_EQ(four.GetBulletX(0, 18.0f), -36.0f);
    EXPECT_FLOAT_EQ(four.GetBulletX(3, 18.0f), 18.0f);
}

TEST(FreeplayGrid, ClampsPositionsAndMeasuresTheMarker) {
    const FreeplayGrid grid(45, 3, 3);
    EXPECT_EQ(grid.ClampPosition(-4), 0);
    EXPECT_EQ(grid.ClampPosition(7), 7);
    EXPECT_EQ(grid.ClampPosition(13), 12);
    EXPECT_FLOAT_EQ(grid.GetMarkerHalfWidth(18.0f), 36.0f);
    // Fewer pages than columns in view: the columns set the width.
    EXPECT_FLOAT_EQ(FreeplayGrid(10, 3, 3).GetMarkerHalfWidth(18.0f), 27.0f);
}

}  // namespace
}  // namespace Ombrion
