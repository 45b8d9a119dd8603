#pragma once

#include <vector>

#include "tools/koldatacheck/DataPresence.h"
#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// The voice-overs the game plays as a popup opens, read as the desktop game
// reads them: every how-to-play popup plays the sound event of its id
// (TutorialIds.h), every story the event its "VoiceOver" names below
// "project/StoryData/". A story without a "VoiceOver" is a failure of
// VoiceOverMissing of its own.
std::vector<SoundEventUse> ListVoiceOverEvents(GameDataFailures& failures);

// Checks that "xml/sfx" defines every voice-over event (VoiceOverMissing),
// naming the popup or the story that plays it.
void CheckVoiceOvers(GameDataFailures& failures);

}  // namespace kol::impl
