#pragma once

#include <string>
#include <vector>

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// Checks that the text ids the game's code shows by a fixed or built name,
// beyond the tools', the city's and the main menu's (checked with them),
// resolve in every offered language: among the project texts the board's,
// the time bar's, the bonus account's and the resource panel's tooltips, the
// combo's flying text, the restart question, the freeplay chooser's lock
// tooltip and the how-to-play popups of the adventure's and the tournament's
// tutorials; among the engine's texts the notice's and the question's
// headers, the tournament's level caption, the error notices and the
// tell-a-friend mail. A missing one would show an empty tooltip, popup or
// caption in the middle of play. Each failure names the text document, the
// id and the languages that lack it.
void CheckGameTexts(GameDataFailures& failures);

// The ids that the check asks for among the project texts and among the
// engine's texts.
std::vector<std::string> ListGameProjectTexts();
std::vector<std::string> ListGameFrameworkTexts();

}  // namespace kol::impl
