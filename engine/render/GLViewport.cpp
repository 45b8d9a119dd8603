/*
 * Turns a projection's viewport rectangle into a glViewport rectangle and computes the tie-break
 * shift for window targets.
 */
#include "engine/render/GLViewport.h"

#include <cmath>

#include "engine/platform/VideoMode.h"

namespace kol::impl {

GLViewport ComputeGLViewport(const FloatRect& viewport, const FloatPoint& origin, const IntSize& targetSize,
                             const IntSize& drawableSize, bool flipped) {
    // The origin shifts the rectangle by minus its size times origin: a viewport 800 wide with
    // origin.x 0.5 gives dx = -400.
    const float dx = -(viewport.right - viewport.left) * origin.x;
    const float dy = -(viewport.bottom - viewport.top) * origin.y;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    IntRect picture{0, 0, targetSize.width, targetSize.height};
    // Only window targets are stretched over the drawable; a zero target side would divide by
    // zero, so such a target keeps scale 1.
    if (!flipped && targetSize.width > 0 && targetSize.height > 0) {
        picture = PlaceModePicture(targetSize, drawableSize);
        scaleX = static_cast<float>(picture.Width()) / static_cast<float>(targetSize.width);
        scaleY = static_cast<float>(picture.Height()) / static_cast<float>(targetSize.height);
    }
    // Each edge is floored on its own and the size is taken from the floored edges, so adjacent
    // rectangles meet without gaps. With scale 1.6 and picture.left 0, edges 0 and 100 land on 0
    // and 160.
    const int left = picture.left + static_cast<int>(std::floor((viewport.left + dx) * scaleX));
    const int top = picture.top + static_cast<int>(std::floor((viewport.top + dy) * scaleY));
    const int right = picture.left + static_cast<int>(std::floor((viewport.right + dx) * scaleX));
    const int bottom = picture.top + static_cast<int>(std::floor((viewport.bottom + dy) * scaleY));
    GLViewport result;
    result.x = left;
    // OpenGL counts rows from the bottom: a window picture whose bottom is 600 in a drawable 600
    // high gets y = 0. A flipped target keeps top because its rows run top-down.
    result.y = flipped ? top : drawableSize.height - bottom;
    result.width = right - left;
    result.height = bottom - top;
    // A texture target shares the window's back buffer: its clear stays within its corner.
    result.scissor = flipped || left != 0 || top != 0;
    return result;
}

float ComputeGLTieBreakShift(int viewportHeight) {
    constexpr float kShiftInPixels = 1.0f / 128.0f;
    if (viewportHeight <= 0) {
        return 0.0f;
    }
    // Normalised device units span 2 over the viewport height, hence the factor 2: a height of 600
    // gives 2 / 128 / 600, about 0.000026. A non-positive height gives no shift.
    return 2.0f * kShiftInPixels / static_cast<float>(viewportHeight);
}

}  // namespace kol::impl
