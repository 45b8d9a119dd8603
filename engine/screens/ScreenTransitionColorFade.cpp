#include "engine/screens/ScreenTransitionColorFade.h"

#include <algorithm>

namespace kol {

ScreenTransitionColorFade::ScreenTransitionColorFade(const RefCounterPtr<Screen>& screen, bool opening,
                                                     const Color& color, float duration)
    : ScreenTransitionImpl(screen, opening, duration),
      color_(color),
      fill_(screen->GetContext().GetRenderer()) {}

void ScreenTransitionColorFade::Render() {
    ScreenTransition::Render();
    const float shown = (1.0f - coveredFraction_) * GetProgress();
    if (shown >= 1.0f) {
        return;
    }
    // The covered fraction comes from a shade's opacity in the settings: kept
    // to a byte whatever it is.
    const float cover = std::min(1.0f - shown, 1.0f);
    Color color = color_;
    color.alpha = static_cast<uint8_t>(cover * 255.0f);
    fill_.Draw(color);
}

}  // namespace kol
