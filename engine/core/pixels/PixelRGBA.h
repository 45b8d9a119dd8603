#pragma once

#include <cstdint>

namespace kol {

// One pixel as four 8-bit channels.
struct PixelRGBA {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    friend bool operator==(const PixelRGBA&, const PixelRGBA&) = default;
};

}  // namespace kol
