#pragma once

#include "engine/core/base/Geometry.h"

namespace kol::impl {

// A glViewport rectangle in OpenGL's rows, counted from the bottom of the drawable.
struct GLViewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The picture does not start at the drawable's corner, or is a texture target's: clip to it.
    bool scissor = false;

    friend bool operator==(const GLViewport&, const GLViewport&) = default;
};

// How a target's picture is placed: the viewport and the projection of the
// world onto it.
struct GLView {
    GLViewport viewport;
    FloatRect world;
    // Rows run top-down (a texture target): no tie-break shift.
    bool flipped = false;

    friend bool operator==(const GLView&, const GLView&) = default;
};

// Where a projection's viewport rectangle (in target pixels) lands. The renderer's
// origin shifts it by minus origin times its size. A window's drawable may be
// larger than the target (a full-screen window over a monitor whose mode is not
// the game's): the picture is stretched over the drawable in the target's shape
// (PlaceModePicture), as the mouse positions are. A texture target is drawn into
// the lower-left corner of the drawable without stretching, its rows running
// top-down (flipped).
GLViewport ComputeGLViewport(const FloatRect& viewport, const FloatPoint& origin, const IntSize& targetSize,
                             const IntSize& drawableSize, bool flipped);

// The shift, in normalised device units, that moves a window target's picture
// up by a 128th of a pixel. A pixel whose centre lies exactly on a horizontal
// edge is given by Direct3D to the shape below the edge, by OpenGL, whose rows
// count upwards, to the shape above it; edges on pixel centres are common in a
// scaled window (a world 768 high shown 600 high puts y = 16 on row 12's
// centre). The shift, larger than a rasteriser's sub-pixel step and far too
// small to show in a texture's sampling, makes OpenGL take the pixel as
// Direct3D does. A texture target needs none: its rows run top-down.
float ComputeGLTieBreakShift(int viewportHeight);

}  // namespace kol::impl
