#pragma once

#include <string>
#include <vector>

#include "tools/koldatacheck/DataPresence.h"
#include "tools/koldatacheck/GameDataRule.h"

namespace kol::impl {

// The sound events that the objects of the layouts of the lists and of the
// single layouts name, in panels and on the pages of a slide show too, walked
// as the engine's loader makes them: a sound's or a music's event ("Event",
// or the element's own text), a button's or a check box's "SoundMouseover"
// and "SoundPressed", a sprite animation's or a particle emitter's "Sound",
// and a text input's "SoundSource" when its "SoundActive" is set. Each use
// names the layout and the object's path with its key. Layouts whose objects
// cannot be walked are left to the layout check, which reports them.
std::vector<SoundEventUse> ListLayoutSoundEvents(const std::vector<std::string>& listPaths,
                                                 const std::vector<std::string>& singleLayoutPaths);

// Checks that "xml/sfx" defines each of them (LayoutSoundEventMissing).
void CheckLayoutSoundEvents(const std::vector<std::string>& listPaths,
                            const std::vector<std::string>& singleLayoutPaths, GameDataFailures& failures);

// The same over the engine's layout lists and the single layouts
// (LayoutChecker.h).
void CheckLayoutSoundEvents(GameDataFailures& failures);

}  // namespace kol::impl
