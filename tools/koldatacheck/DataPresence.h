#pragma once

#include <string>
#include <vector>

#include "engine/media/CadiSoundLibrary.h"
#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// The document of the sound events.
inline constexpr const char kSoundDocument[] = "xml/sfx";

// The sound events of "xml/sfx" read as the engine reads them, for asking
// which events are defined and which files they play; it makes no player.
// Throws the engine's error when the document cannot be read.
CadiSoundLibrary ReadSoundEvents();

// A sound event that something plays: where it is named (the document or
// the animation library) and what there plays it ("animation \"x\"", the
// screen or feature; may be empty), for the failure.
struct SoundEventUse {
    std::string where;
    std::string what;
    std::string event;
};

// Checks that "xml/sfx" defines the event of each use, read as the engine
// reads it: one failure of the rule per use whose event is missing, naming
// where and what plays it (and an event whose name differs in letter case
// only, which the engine does not take), or one naming the document's own
// error when it cannot be read.
void CheckSoundEventUses(const std::vector<SoundEventUse>& uses, GameDataRule rule,
                         GameDataFailures& failures);

// The same for events that the game's code plays, each failure naming the
// document.
void CheckSoundEvents(const std::vector<std::string>& events, GameDataRule rule, GameDataFailures& failures);

// "EN, DE".
std::string JoinLanguages(const std::vector<std::string>& languages);

// Checks that each project text id resolves in every offered language: one
// failure of the rule per missing id, naming the languages that lack it.
// Leaves the resource loader in the last language checked.
void CheckProjectTexts(const std::vector<std::string>& ids, GameDataRule rule, GameDataFailures& failures);

// The same for the engine's (framework) text ids.
void CheckFrameworkTexts(const std::vector<std::string>& ids, GameDataRule rule, GameDataFailures& failures);

}  // namespace kol::impl
