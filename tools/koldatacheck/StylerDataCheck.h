#pragma once

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// The decorations of the game's two screen stylers, "BackgroundStyler" and
// "TutorialBackgroundStyler".
inline constexpr const char kBackgroundStylerDecoration[] = "project/BackgroundStyler";
inline constexpr const char kTutorialBackgroundStylerDecoration[] = "project/TutorialBackgroundStyler";

// Checks that each styler's decoration, read as the engine loads it, holds a
// picture "Styler_Background" (without it every screen that names the
// styler and shows its background throws while it is made), and that the
// popup animations hold "ani_Corner" where a decoration has a glint (without
// it the glints are left out). A decoration that is not there is refused for
// each layout of the engine's layout lists that names its styler, and so is a
// layout that names a styler the game does not register (the engine would
// show it undecorated). Each failure names the decoration and the object,
// the layout, or the animation.
void CheckStylerData(GameDataFailures& failures);

}  // namespace kol::impl
