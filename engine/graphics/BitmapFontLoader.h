#pragma once

#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/BitmapGlyph.h"
#include "engine/render/Image.h"

namespace kol::impl {

// What a bitmap font is made of: its glyphs, its line height and the page
// images the glyphs' rectangles refer to.
class BitmapFontLoader : public RefCounter {
public:
    // The caller may take the glyphs over (move from the vector).
    virtual std::vector<BitmapGlyph>& GetGlyphs() = 0;
    virtual float GetLineHeight() const = 0;
    virtual const std::vector<RefCounterPtr<Image>>& GetPageImages() const = 0;
};

}  // namespace kol::impl
