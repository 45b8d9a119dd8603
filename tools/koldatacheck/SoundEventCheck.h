#pragma once

#include <string>
#include <vector>

#include "tools/koldatacheck/DataPresence.h"
#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// The sound events that the named animations of "xml/animations" play, read
// as the engine reads them: the "cadi" records of the effect key frames of
// each animation of each library (a "~" in front, which stops the event,
// taken off). An animation whose key frames cannot be read is a failure of
// SoundEventMissing of its own.
std::vector<SoundEventUse> ListAnimationSoundEvents(GameDataFailures& failures);

// The sound events that the game's code plays by a name it holds or builds,
// beside those of the tools and the city (ToolDataCheck,
// ConstructionDataCheck): the start-up music, the match screen's, the level
// screens' music and ends, the adventure's and the tournament's board, the
// resource panel and the level solved popup. Each names the feature.
std::vector<SoundEventUse> ListCodeSoundEvents();

// Checks that "xml/sfx" defines every event that an animation or the game's
// code plays, naming the animation library and the animation or the feature
// (SoundEventMissing), and that every event's sound files are stored below
// "sfx/common/" in each offered language, as the engine's sound files are
// opened (SoundFileMissing; ResourceNameCase for a file stored under a name
// of another letter case).
void CheckSoundEventData(GameDataFailures& failures);

}  // namespace kol::impl
