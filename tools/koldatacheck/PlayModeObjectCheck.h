#pragma once

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// The engine's settings popup, which the game runs with its play-mode panel,
// and the game's question of the play mode.
inline constexpr const char kSettingsPopupLayout[] = "framework/Popups/Settings";
inline constexpr const char kTimedModePopupLayout[] = "project/Popups/TimedMode";

// Checks that the settings popup holds a panel "ModePanel" whose own objects
// are the images "ModeBackgroundTimed" and "ModeBackgroundZen" and the
// buttons "TimedMode" and "ZenMode" (the game throws from its settings
// without them), that its "Properties/KnownButtons" lists both buttons (the
// popup would close on them otherwise), and that the play-mode question holds
// its buttons "Timed" and "Zen" (without them the first question, which
// cannot be cancelled, could not be answered). Each failure names the layout
// and the object or key.
void CheckPlayModeObjects(GameDataFailures& failures);

}  // namespace kol::impl
