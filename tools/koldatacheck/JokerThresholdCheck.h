#pragma once

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// Checks the joker thresholds of "project/Game/JokerCombo" as the match rules
// read them: a plain line of three earns no joker, and the bomb joker (401)
// has a threshold below the rainbow joker's (402), so that swaps can earn it.
void CheckJokerThresholds(GameDataFailures& failures);

}  // namespace kol::impl
