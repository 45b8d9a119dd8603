/*
 * Forwards activation, update, rendering and notifications to the child list around the screen's
 * own TScreen behaviour; contentOnTop_ decides whether the own content is drawn before or after
 * the children.
 */
#include "engine/stdscreens/TCompositeScreen.h"

#include <utility>

namespace kol {

TCompositeScreen::TCompositeScreen(const RefCounterPtr<GameContext>& context,
                                   const ScreenDescription& description, ProgressInfo progress)
    : TScreen(context, description, std::move(progress)), children_(MakeRef<ScreenList>(*this)) {}

void TCompositeScreen::SetActive(bool active) {
    TScreen::SetActive(active);
    children_->SetChildrenActive(active);
}

void TCompositeScreen::Reload(ProgressInfo /*progress*/) {}

void TCompositeScreen::Update() {
    // The children update before the screen's own update.
    children_->Update();
    TScreen::Update();
}

void TCompositeScreen::Render() {
    // Exactly one of the two hooks draws the own content, so it is drawn once per frame;
    // subclasses may override either hook.
    RenderUnderChildren();
    children_->Render();
    RenderOverChildren();
}

void TCompositeScreen::RenderUnderChildren() {
    if (!contentOnTop_) {
        TScreen::Render();
    }
}

void TCompositeScreen::RenderOverChildren() {
    if (contentOnTop_) {
        TScreen::Render();
    }
}

}  // namespace kol
