#pragma once

#include <cstdint>

namespace kol::testing {

// Fills a whole X window of the display in DISPLAY with a colour (0xRRGGBB), as a
// renderer would draw into it; false when the window cannot be reached.
bool PaintXWindow(unsigned long window, std::uint32_t color);

}  // namespace kol::testing
