#include "engine/screens/CompositeScreen.h"

#include <utility>

namespace kol {

CompositeScreen::CompositeScreen(const RefCounterPtr<GameContext>& context)
    : Screen(context), screens_(MakeRef<ScreenList>(*this)) {}

void CompositeScreen::SetActive(bool active) {
    screens_->SetChildrenActive(active);
    Screen::SetActive(active);
}

void CompositeScreen::Reload(ProgressInfo progress) {
    screens_->Reload(std::move(progress));
}

void CompositeScreen::Render() {
    screens_->Render();
    Screen::Render();
}

}  // namespace kol
