#pragma once

#include <optional>
#include <string>

#include "engine/core/io/XmlNode.h"
#include "tools/kolsound/SoundRecipe.h"

namespace kol::impl {

// Reads a sound recipe (data/sounds/README.md): a "Sound" element with "Tone"
// and "Sequence" children. A recipe that breaks a rule throws kol::Exception
// naming the file, the element and the problem.
SoundRecipe ReadSoundRecipe(const XmlNode& root, const std::string& fileName);

// The equal-tempered frequency of a note name: a letter A to G, an optional
// "#" or "b", and an octave 0 to 8 ("A4" is 440 Hz). None for anything else.
std::optional<double> GetNoteFrequency(const std::string& pitch);

}  // namespace kol::impl
