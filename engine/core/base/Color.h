#pragma once

#include <cstdint>

namespace kol {

// Four bytes: red, green, blue, alpha; opaque white by default.
struct Color {
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
    uint8_t alpha = 255;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace kol
