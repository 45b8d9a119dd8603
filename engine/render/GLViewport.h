#pragma once

#include "engine/core/base/Geometry.h"

namespace kol::impl {

// A glViewport rectangle in OpenGL's rows, counted from the bottom of the drawable.
struct GLViewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool scissor = false;  // the picture does not start at the drawable's corner: clip to it

    friend bool operator==(const GLViewport&, const GLViewport&) = default;
};

// Where a projection's viewport rectangle (in target pixels) lands. The renderer's
// origin shifts it by minus origin times its size. A window's drawable may be
// larger than the target (a full-screen window over a monitor whose mode is not
// the game's): the picture is stretched over the whole drawable, as the mouse
// positions are. A texture target is drawn into the lower-left corner of the
// drawable without stretching, its rows running top-down (flipped).
GLViewport ComputeGLViewport(const FloatRect& viewport, const FloatPoint& origin, const IntSize& targetSize,
                             const IntSize& drawableSize, bool flipped);

}  // namespace kol::impl
