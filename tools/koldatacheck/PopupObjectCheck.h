#pragma once

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// The layouts of the popups and pages that the game opens over a level or
// from the menu and whose code looks objects up by type and id.
inline constexpr const char kLevelSolvedPopupLayout[] = "project/Popups/AdventureLevelSolved";
inline constexpr const char kLevelLostPopupLayout[] = "project/Popups/AdventureLevelLost";
inline constexpr const char kStoryPopupLayout[] = "project/Popups/Story";
inline constexpr const char kTutorialPopupLayout[] = "project/Popups/Tutorial";
inline constexpr const char kPauseMenuLayout[] = "project/Popups/PauseMenu";
inline constexpr const char kExitQuestionLayout[] = "project/Popups/GameExit";
inline constexpr const char kTextInputPopupLayout[] = "project/Popups/TextInputPopup";
inline constexpr const char kMessagePopupLayout[] = "framework/Popups/Message";
inline constexpr const char kNewPlayerPopupLayout[] = "framework/Popups/NewPlayer";
inline constexpr const char kSelectPlayerPopupLayout[] = "framework/Popups/SelectPlayer";
inline constexpr const char kResolutionDropdownLayout[] = "framework/Popups/Settings/ResolutionDropdown";
inline constexpr const char kInstructionsLayout[] = "framework/Screens/Instructions";
inline constexpr const char kCreditsLayout[] = "framework/Screens/Credits";

// Checks that each of those layouts, read as the engine loads it, holds what
// its screen's code looks up, in the list it searches (the screen's own list,
// or its panels too): the level-solved popup's stars, their effects, the
// bonus and the time bar, and its resource icons' sample; the level-lost
// popup's "more time" box; the story's and the tutorial's message and the
// tutorial's eight arrows; the pause menu's buttons to the settings, the
// how-to-play pages, the restart and the exit question, and the exit
// question's two ways out; the message popup's text and its OK, Yes and No;
// the new-player popup's name field and OK; the player list's entry
// templates; the text input's caption and field; the resolution list's panel
// and templates (and its scroll controls when it scrolls); the how-to-play
// pages' three buttons and at least one slide; and that the credits'
// layout is there. A missing one would make the popup throw when it is made,
// show nothing, or leave the player no way on. Each failure names the
// layout and the object or section.
void CheckPopupObjects(GameDataFailures& failures);

}  // namespace kol::impl
