#pragma once

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// The layouts of the tournament's screen, of the popup that ends a run and of
// the list of the best scores.
inline constexpr const char kTournamentScreenLayout[] = "project/Screens/Tournament";
inline constexpr const char kTournamentEndPopupLayout[] = "project/Popups/TournamentEnd";
inline constexpr const char kRecordsScreenLayout[] = "project/Screens/Records";

// The number of backdrops the screen chooses from: its backdrop sample's
// "Source" followed by 1 to this number.
inline constexpr int kTournamentBackdropCount = 10;

// Checks that the tournament screen's layout, read as the engine loads it,
// holds every T-object that the screen and its panels look up by type and id
// when it is made or a level starts (its panels, the highscores panel, the
// menu button, the patterns of its trails, the parts of the time bar, the
// bonus account and the tools), the sections of the board's build-up and
// take-down and the backdrop sample with its ten backdrops; that the end
// popup's layout holds its "Highscores" panel and "Score" text; that both
// highscores panels hold the lines' templates; and that the records screen
// holds its rows' backs and texts. A missing one would make the screen or
// the popup throw, or leave a trail without effect.
// Each failure names the layout and the object, or the key.
void CheckTournamentScreenObjects(GameDataFailures& failures);

}  // namespace kol::impl
