#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/base/Color.h"

namespace kol {

// The colour of text that no colour tag colours: the text's own colour.
inline constexpr Color kTextOwnColor{0, 0, 0, 0};

// The end of the word that starts at position: a single line break, or the
// longest run of spaces, or the longest run of other characters.
size_t GetNextWord(std::u16string_view text, size_t position);

// A part of a word between colour tags, in the colour in effect there.
struct TextPiece {
    size_t begin = 0;  // in the word
    size_t end = 0;
    Color color = kTextOwnColor;
};

// Splits a word at its colour tags into one more piece than it has tags
// (pieces may be empty); the tags themselves show no text.
//   "{color:RRGGBB}" or "{color:RRGGBBAA}" colours what follows; a value that
//   does not parse leaves the colour as it was.
//   "{/color}" returns to the text's own colour.
// Upper-case "{COLOR:" and "{/COLOR" work too. A tag ends at the next "}",
// else with the word. The colour carries from word to word in color. A "{"
// that starts no tag is text.
void SplitAtColorTags(std::u16string_view word, Color& color, std::vector<TextPiece>& pieces);

}  // namespace kol
