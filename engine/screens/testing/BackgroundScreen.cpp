/*
 * Fills the screen's bounds with one rectangle made at construction, and counts updates, renders
 * and key presses for tests to read.
 */
#include "engine/screens/testing/BackgroundScreen.h"

namespace kol::testing {

BackgroundScreen::BackgroundScreen(const RefCounterPtr<GameContext>& context, const Color& color)
    : Screen(context) {
    const FloatRect bounds = GetBounds();
    // Size and position are taken from the bounds once, so later changes of the bounds do not move
    // the fill.
    background_ = MakeRef<FillRect>(context->GetRenderer(), bounds.right - bounds.left,
                                    bounds.bottom - bounds.top, color);
    background_->GetPlacement().positions[0] = {bounds.left, bounds.top};
}

void BackgroundScreen::Update() {
    ++updates;
    if (onUpdate) {
        onUpdate();
    }
    Screen::Update();
}

void BackgroundScreen::Render() {
    Screen::Render();
    ++renders;
    background_->Draw();
}

void BackgroundScreen::OnKeyDown(KeyboardInputEventSource* /*sender*/, EngineKeyCode /*key*/) {
    ++keys;
}

}  // namespace kol::testing
