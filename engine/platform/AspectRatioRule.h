#pragma once

#include <cstdint>
#include <string>

#include "engine/core/base/Geometry.h"

namespace kol {

// How a world projection fits the world to a window of another shape.
enum class KeepAspectRatio : int32_t {
    // The world stretches over the window.
    Scale = 0,
    // The window area shrinks to the world's shape; bars remain.
    Stripes = 1,
    // The visible world shrinks to the window's shape; the world is cropped.
    Cut = 2,
    // As Cut, but only the left and right of the world move.
    CutX = 3,
    // As Cut, but only the top and bottom of the world move.
    CutY = 4,
    // One world unit per window pixel, while the sizes are close enough.
    Window = 5,
};

// "scale", "stripes", "cut", "cutx", "cuty" or "window", compared exactly;
// any other text means Scale.
KeepAspectRatio ParseKeepAspectRatio(const std::string& text);
std::string FormatKeepAspectRatio(KeepAspectRatio mode);

}  // namespace kol
