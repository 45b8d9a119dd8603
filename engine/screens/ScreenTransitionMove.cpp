#include "engine/screens/ScreenTransitionMove.h"

namespace kol {
namespace {

// The fraction of the window that the screen's far edge lies from the side it
// moves to; the screen starts that much less than a whole window away.
float ComputeStartFraction(const FloatRect& screen, const FloatRect& window, float directionX,
                           float directionY) {
    const float width = window.right - window.left;
    const float height = window.bottom - window.top;
    if (directionX < 0.0f) {
        return 1.0f - (screen.right - window.left) / width;
    }
    if (directionX > 0.0f) {
        return 1.0f - (window.right - screen.left) / width;
    }
    if (directionY < 0.0f) {
        return 1.0f - (screen.bottom - window.top) / height;
    }
    if (directionY > 0.0f) {
        return 1.0f - (window.bottom - screen.top) / height;
    }
    return 0.0f;
}

}  // namespace

ScreenTransitionMove::ScreenTransitionMove(const RefCounterPtr<Screen>& screen, bool opening, float duration,
                                           float directionX, float directionY)
    : ScreenTransitionImpl(screen, opening, duration),
      directionX_(directionX),
      directionY_(directionY),
      startFraction_(
          ComputeStartFraction(screen->GetBounds(), screen->GetWindowBounds(), directionX, directionY)) {}

// The renderer's origin moves the picture by whole viewports: a screen at
// p = 1 stands in its place, at p = 0 one window away towards its side.
void ScreenTransitionMove::Render() {
    const float progress = GetProgress();
    if (progress >= 1.0f) {
        ScreenTransition::Render();
        return;
    }
    const float p = startFraction_ + (1.0f - startFraction_) * progress;
    const FloatPoint previous = GetRenderer().SetOrigin((p - 1.0f) * directionX_, (p - 1.0f) * directionY_);
    ScreenTransition::Render();
    GetRenderer().SetOrigin(previous.x, previous.y);
}

}  // namespace kol
