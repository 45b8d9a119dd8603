/*
 * Pushes its event onto the screen music when its screen shows and pops it when the screen hides,
 * so each push is paired with one pop.
 */
#include "engine/ui/TMusic.h"

#include "engine/media/ScreenMusic.h"
#include "engine/screens/GameContext.h"
#include "engine/screens/Screen.h"

namespace kol {

void TMusic::OnScreenShown(Screen* /*screen*/) {
    GetScreen().GetContext().GetScreenMusic().Push(GetEvent());
}

void TMusic::OnScreenHidden(Screen* /*screen*/) {
    GetScreen().GetContext().GetScreenMusic().Pop();
}

}  // namespace kol
