#pragma once

#include <string>

namespace kol::impl {

// The characters a FreeType font renders in the current language: the text
// of the language's element in "xml/chars", else the built-in list.
std::u16string ReadFontCharacterList();

// Cyrillic, Latin letters and digits, punctuation, a few symbols and the
// Western European accented letters: 239 UTF-16 units, without the space.
const std::u16string& GetBuiltInFontCharacters();

}  // namespace kol::impl
