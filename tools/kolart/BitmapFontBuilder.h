#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kolart/ArtImage.h"

namespace kol::impl {

// A legacy bitmap font made from a TrueType face: the glyph strip (white, the
// coverage in alpha, glyphs side by side on one line of full height) and its
// ".txt" description (CharList, WidthList, RectList, OffsetList).
struct BitmapFont {
    ArtImage strip;
    std::string description;
};

// The characters of the game's fonts: printable ASCII (the space included),
// the printable Latin-1 characters and the euro sign.
std::vector<char32_t> DefaultFontCharacters();

// Renders each character the face has at the pixel size with FreeType. Throws
// when the font file cannot be opened or sized.
BitmapFont BuildBitmapFont(const std::string& fontFile, int32_t pixelSize,
                           const std::vector<char32_t>& characters);

// Draws a line of text with a face at a pixel size onto an image at (x, baseline);
// the contact sheet's labels.
void DrawText(ArtImage& target, const std::string& fontFile, int32_t pixelSize, int32_t x, int32_t baseline,
              const std::string& text, uint32_t rgb);

}  // namespace kol::impl
