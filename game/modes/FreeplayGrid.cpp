/*
 * Integer arithmetic for laying the freeplay levels out by page. Its only state is the three
 * counts fixed at construction, so every method is a pure function of its arguments.
 */
#include "game/modes/FreeplayGrid.h"

#include <algorithm>
#include <cmath>

namespace Ombrion {
namespace {

int32_t DivideRoundingUp(int32_t value, int32_t divisor) {
    // Ceiling division for a positive divisor. For example, 10 over 9 gives (10 + 8) / 9 = 2, and
    // 0 over 9 gives 0.
    return (value + divisor - 1) / divisor;
}

}  // namespace

FreeplayGrid::FreeplayGrid(int32_t levelCount, int32_t columnsShown, int32_t rowsPerColumn)
    : levelCount_(std::max(levelCount, 0)), columnsShown_(columnsShown), rowsPerColumn_(rowsPerColumn) {}

int32_t FreeplayGrid::GetColumnCount() const {
    // With 10 levels on 3 × 3 pages there are 2 pages, so 6 columns, even though the last page
    // holds a single level.
    return GetPageCount() * columnsShown_;
}

int32_t FreeplayGrid::GetPositionCount() const {
    // 6 columns with 3 in view give positions 0 to 3, so 4 in all. With no levels there are 0
    // columns, and the max still leaves one position.
    return std::max(GetColumnCount() - columnsShown_ + 1, 1);
}

int32_t FreeplayGrid::GetPageCount() const {
    return DivideRoundingUp(levelCount_, GetPageItems());
}

int32_t FreeplayGrid::GetCurrentPage(int32_t position) const {
    // Rounds half up. For example, position 2 with 3 columns gives floor(0.667 + 0.5) = page 1.
    return static_cast<int32_t>(
        std::floor(static_cast<float>(position) / static_cast<float>(columnsShown_) + 0.5f));
}

int32_t FreeplayGrid::ClampPosition(int32_t position) const {
    return std::clamp(position, 0, GetPositionCount() - 1);
}

int32_t FreeplayGrid::GetColumnOf(int32_t level) const {
    // Level 10 on 3 × 3 pages is on page 10 / 9 = 1, which starts at column 3. Adding 10 % 3 = 1
    // puts it in column 4, and GetRowOf gives (10 % 9) / 3 = row 0.
    return level / GetPageItems() * columnsShown_ + level % columnsShown_;
}

int32_t FreeplayGrid::GetRowOf(int32_t level) const {
    return level % GetPageItems() / columnsShown_;
}

int32_t FreeplayGrid::GetLevelAt(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || row >= rowsPerColumn_) {
        return -1;
    }
    // The inverse of GetColumnOf and GetRowOf. For example, (4, 0) gives 1 × 9 + 0 + 1 = level 10.
    // A slot past the last level on the final page gives -1.
    const int32_t level =
        column / columnsShown_ * GetPageItems() + row * columnsShown_ + column % columnsShown_;
    return level < levelCount_ ? level : -1;
}

float FreeplayGrid::GetBulletX(int32_t page, float bulletStep) const {
    // With 3 pages and a step of 18 the bullets stand at -18, 0 and 18. With 2 pages they stand at
    // -18 and 0.
    return static_cast<float>(page - GetPageCount() / 2) * bulletStep;
}

int32_t FreeplayGrid::GetBulletAt(float x, float bulletStep) const {
    // Rounds to the nearest bullet. For example, x = 10 with a step of 18 and 3 pages gives
    // floor(0.556 + 1 + 0.5) = bullet 2, which stands at 18.
    return static_cast<int32_t>(std::floor(x / bulletStep + static_cast<float>(GetPageCount() / 2) + 0.5f));
}

float FreeplayGrid::GetMarkerHalfWidth(float bulletStep) const {
    // With 2 pages, 3 columns and a step of 18, this is 18 × max(1, 3) × 0.5 = 27.
    return bulletStep * static_cast<float>(std::max(GetPageCount() - 1, columnsShown_)) * 0.5f;
}

}  // namespace Ombrion
