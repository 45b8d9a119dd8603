#pragma once

#include <string>
#include <vector>

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// Checks that "xml/sfx" defines each of the sound events, read as the engine
// reads it: one failure of the rule per missing event, or one naming the
// document's own error when it cannot be read.
void CheckSoundEvents(const std::vector<std::string>& events, GameDataRule rule, GameDataFailures& failures);

// Checks that each project text id resolves in every offered language: one
// failure of the rule per missing id, naming the languages that lack it.
// Leaves the resource loader in the last language checked.
void CheckProjectTexts(const std::vector<std::string>& ids, GameDataRule rule, GameDataFailures& failures);

// The same for the engine's (framework) text ids.
void CheckFrameworkTexts(const std::vector<std::string>& ids, GameDataRule rule, GameDataFailures& failures);

}  // namespace kol::impl
