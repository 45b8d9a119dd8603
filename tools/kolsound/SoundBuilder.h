#pragma once

#include <ostream>
#include <string>

namespace kol::impl {

// Renders every recipe "<name>.xml" of the recipe folder, in name order, into
// the Ogg Vorbis file <output>/sfx/common/<name>.ogg, and writes the
// sound-event document <output>/xml/sfx.xml, in which the event <name> plays
// that file, as does each further event that the recipe names. Logs each
// sound's length, peak and RMS, so that a recipe can be judged without
// listening. The same recipes always give the same bytes. Throws for a bad
// recipe or name, an event named twice, a sound that passes full scale and a
// file that cannot be written, naming the recipe's file.
void BuildSounds(const std::string& recipeFolder, const std::string& outputFolder, std::ostream& log);

}  // namespace kol::impl
