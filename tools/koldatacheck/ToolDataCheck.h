#pragma once

#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// The board's animation library, which the tools' drawers play from.
inline constexpr const char kBoardAnimations[] = "development/Screens/MatchAnimations";

// Checks what the tools panel, the launcher and the tools' drawers look up by
// name only when a tool is pressed, carried or dropped, read as the engine
// reads it: their sound events in "xml/sfx", the hammer's blast wave in the
// board's animation library, and the tools' tooltips (plain and carried) and
// how-to-play texts among the project texts in every offered language; and
// the keys the Wave's drawer requires (its path, its waves' emitter offsets,
// the match screen's "Wave" template). A
// missing one would play silently, shake nothing or show an empty popup in
// the middle of a level. Each failure names the document and what is missing.
void CheckToolData(GameDataFailures& failures);

}  // namespace kol::impl
