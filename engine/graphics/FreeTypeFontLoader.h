#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/BitmapFontLoader.h"
#include "engine/graphics/BitmapGlyph.h"
#include "engine/graphics/FreeTypeLibrary.h"
#include "engine/render/Image.h"

namespace kol::impl {

// A TrueType (or other FreeType) font described by the XML resource
// "xgfx/common/fonts/<name>": below its root one element per language id, or
// "ALL", holding "Source" (the font file in the same folder; the font name by
// default), "Size" (points at 96 dpi, 32 by default) and "LegacyFontHeight"
// (the line height in pixels, 0 for the font's own). Present sizes are scaled
// by the graphics set.
//
// Every character of the language's list is rendered white with its coverage
// in alpha; the glyphs share page images. The line height is the largest
// ascent plus the largest descent unless the description gives one; glyphs
// are then centred on the line.
class FreeTypeFontLoader : public BitmapFontLoader {
public:
    // Renders everything. Throws the XML node error naming "ALL" when the
    // description has no element for the language, "FreeType font file does
    // not exist: <file>." when the font file does not open, and FreeType's
    // failures to create the face or size it.
    explicit FreeTypeFontLoader(const std::string& fontName);

    std::vector<BitmapGlyph>& GetGlyphs() override { return glyphs_; }
    float GetLineHeight() const override { return lineHeight_; }
    const std::vector<RefCounterPtr<Image>>& GetPageImages() const override { return pageImages_; }

    // The character size asked of FreeType, in 26.6 fixed point.
    long GetCharSize() const { return charSize_; }

private:
    struct Description {
        std::string source;
        float size = 32.0f;
        float lineHeight = 0.0f;
    };
    struct Metrics {
        int ascent = 0;
        int descent = 0;
    };

    static Description ReadDescription(const std::string& fontName);
    void OpenFace(const std::string& source);
    void SetCharSize(float size);
    Metrics RenderGlyphs(const std::u16string& characters, std::vector<RefCounterPtr<Image>>& glyphImages);
    void PlaceOnPages(const std::vector<RefCounterPtr<Image>>& glyphImages);
    void PlaceOnLine(const Metrics& metrics, float lineHeight);

    // FreeType reads the face from these bytes for as long as it is open, so
    // they go after it.
    std::vector<uint8_t> fontBytes_;
    FreeTypeFacePtr face_;
    long charSize_ = 0;
    std::vector<BitmapGlyph> glyphs_;
    float lineHeight_ = 0.0f;
    std::vector<RefCounterPtr<Image>> pageImages_;
};

}  // namespace kol::impl
