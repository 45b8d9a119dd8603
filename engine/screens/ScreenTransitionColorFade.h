#pragma once

#include "engine/core/base/Color.h"
#include "engine/screens/ScreenTransitionImpl.h"
#include "engine/screens/WindowFill.h"

namespace kol {

// The window fades from a colour to the screen when opening, and from the
// screen to the colour when closing: the screen is drawn, then the colour
// over the whole window. It covers the window, so it waits until the
// transition before it has finished, and hides what lies below it.
class ScreenTransitionColorFade : public ScreenTransitionImpl {
public:
    ScreenTransitionColorFade(const RefCounterPtr<Screen>& screen, bool opening, const Color& color,
                              float duration);

    bool IsFullCover() const override { return true; }
    bool IsRunning() const override { return false; }
    void Render() override;

    const Color& GetColor() const { return color_; }
    // The part of the colour's way that something else has covered already
    // (a shade that dims the screen): the colour starts that far on.
    void SetCoveredFraction(float fraction) { coveredFraction_ = fraction; }

private:
    Color color_;
    float coveredFraction_ = 0.0f;
    WindowFill fill_;
};

}  // namespace kol
