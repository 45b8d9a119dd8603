#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Geometry.h"

namespace kol::impl {

// Where the packer put one rectangle.
struct RectPlacement {
    int32_t page = 0;
    int32_t x = 0;
    int32_t y = 0;
};

// Places rectangles on pages of one size with stb_rect_pack, keeping a gap of
// clear pixels between neighbours (none along the page's right and bottom
// edges); each page takes what still fits, in the packer's order. The result is
// in the order of the sizes and is the same on every machine. Throws for a
// rectangle that no page can hold and when more than the allowed pages are needed.
std::vector<RectPlacement> PackRects(const std::vector<IntSize>& sizes, IntSize page, int32_t gap,
                                     int32_t maxPages);

}  // namespace kol::impl
