#pragma once

#include "engine/screens/ScreenTransitionImpl.h"

namespace kol {

// The screen slides in from one side of the window when opening and out to
// it when closing. The direction names the side: (-1, 0) left, (1, 0) right,
// (0, -1) top, (0, 1) bottom. The slide starts with the screen just outside
// the window, so a small screen in the middle travels only as far as it must.
class ScreenTransitionMove : public ScreenTransitionImpl {
public:
    ScreenTransitionMove(const RefCounterPtr<Screen>& screen, bool opening, float duration, float directionX,
                         float directionY);

    bool IsRunning() const override { return GetProgress() < 1.0f; }
    void Render() override;

    // The part of the window's extent by which the screen, drawn that far
    // towards its side, would still touch the window: 0 for a screen as wide
    // (or high) as the window.
    float GetStartFraction() const { return startFraction_; }

private:
    float directionX_;
    float directionY_;
    float startFraction_;
};

}  // namespace kol
