#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/BitmapGlyph.h"

namespace kol::impl {

// Reads the text description of a legacy bitmap font (the glyph strip's
// ".txt" file, without its byte-order mark): the sections "CharList" (each
// character between single quotes), "WidthList", "RectList" and "OffsetList",
// each after the word "Define". Every glyph gets page 0, the advance, the
// rectangle (x, y, x + w, y + h) and the offsets of its place in the lists.
//
// The text comes from the data: any fault throws "Invalid bitmap font txt
// file: <path>. Failed at position: <n>.", where n is the read position, or -1
// once the end of the text was reached.
std::vector<BitmapGlyph> ParseLegacyFontDescription(std::string_view text, const std::string& path);

}  // namespace kol::impl
