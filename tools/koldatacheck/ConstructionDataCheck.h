#pragma once

#include "tools/koldatacheck/GameDataRule.h"

namespace Ombrion {
struct GameStateTuning;
}

namespace kol::impl {

// The side panels' benefit texts: this followed by the benefit key and
// "_normal" or "_upgrade", below the project texts. The layout's benefit
// texts name it by their "TextId".
inline constexpr const char kBenefitTextPrefix[] = "Benefits/Benefit_";

// Checks what the city's screens look up by name only when the player gets
// there, read as the engine reads it: their sound events in "xml/sfx", and
// among the project texts in every offered language each building's name,
// description and benefit, the benefit texts of the tuning's tools, the coin
// of every bonus crystal when a building gives "Gold", the side panels'
// caption of a cost the stones do not pay, the how-to-play texts of the map
// and the texts of the city's stories (through "project/StoryData"). A
// missing one would play silently or show an empty text. Each failure names
// the document and what is missing.
void CheckConstructionData(const Ombrion::GameStateTuning& tuning, GameDataFailures& failures);

// The same over the tuning the game reads from the resource loader's current
// data; nothing when the game refuses it, which the game data check reports.
void CheckConstructionData(GameDataFailures& failures);

}  // namespace kol::impl
