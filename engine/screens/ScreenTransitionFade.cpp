/*
 * Draws a fading screen under a temporary global alpha and then puts the renderer's previous alpha
 * back.
 */
#include "engine/screens/ScreenTransitionFade.h"

namespace kol {

void ScreenTransitionFade::Render() {
    const float progress = GetProgress();
    // At full progress the screen draws unchanged.
    if (progress >= 1.0f) {
        ScreenTransition::Render();
        return;
    }
    const float previous = GetRenderer().SetAlpha(progress);
    ScreenTransition::Render();
    GetRenderer().SetAlpha(previous);
}

}  // namespace kol
