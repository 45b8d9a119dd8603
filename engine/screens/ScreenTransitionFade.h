#pragma once

#include "engine/screens/ScreenTransitionImpl.h"

namespace kol {

// The screen fades in or out: it is drawn under the renderer's global alpha
// set to the progress, over what lies below it.
class ScreenTransitionFade : public ScreenTransitionImpl {
public:
    ScreenTransitionFade(const RefCounterPtr<Screen>& screen, bool opening, float duration)
        : ScreenTransitionImpl(screen, opening, duration) {}

    bool IsRunning() const override { return GetProgress() < 1.0f; }
    void Render() override;
};

}  // namespace kol
