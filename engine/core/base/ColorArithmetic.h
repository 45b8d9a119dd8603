#pragma once

#include <algorithm>

#include "engine/core/base/Color.h"

namespace kol {

// Vertex colour arithmetic on whole bytes.

// Red, green and blue summed up to 255; the alphas multiplied (a x b / 255,
// rounded down).
inline Color AddColorSaturated(const Color& a, const Color& b) {
    const auto add = [](int x, int y) { return static_cast<uint8_t>(std::min(x + y, 255)); };
    return {add(a.red, b.red), add(a.green, b.green), add(a.blue, b.blue),
            static_cast<uint8_t>(a.alpha * b.alpha / 255)};
}

// Each channel multiplied: a x b / 255, rounded down.
inline Color ModulateColor(const Color& a, const Color& b) {
    const auto multiply = [](int x, int y) { return static_cast<uint8_t>(x * y / 255); };
    return {multiply(a.red, b.red), multiply(a.green, b.green), multiply(a.blue, b.blue),
            multiply(a.alpha, b.alpha)};
}

}  // namespace kol
