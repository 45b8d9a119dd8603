#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/BitmapFontLoader.h"
#include "engine/graphics/BitmapGlyph.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace kol::impl {

// A loaded bitmap font: its glyphs sorted by code, the space glyph, the line
// height and one texture per page. Shared by every font handle of the same
// name and language (BitmapFontImplManager).
class BitmapFontImpl {
public:
    // Takes the loader's glyphs, line height and page images; each page image
    // becomes a texture of the renderer. A font without a glyph for the space
    // gets one without picture whose advance is 0.625 times the average
    // advance, rounded; a font without a glyph for the line break gets a copy
    // of the space glyph. Without a renderer (null) the font makes no
    // textures: it measures and lays out texts but draws nothing (the data
    // checker measures captions so).
    BitmapFontImpl(const RefCounterPtr<Renderer>& renderer, std::string name, BitmapFontLoader& loader);

    const RefCounterPtr<Renderer>& GetRenderer() const { return renderer_; }
    const std::string& GetName() const { return name_; }
    const std::vector<BitmapGlyph>& GetGlyphList() const { return glyphs_; }
    const BitmapGlyph& GetSpaceGlyph() const { return space_; }
    float GetLineHeight() const { return lineHeight_; }
    const std::vector<RefCounterPtr<Texture>>& GetPageTextures() const { return pageTextures_; }

    // One glyph per UTF-16 unit; a unit the font lacks takes the first of
    // "?*%#-" the font has, else the space glyph.
    GlyphRun GetGlyphs(std::u16string_view text) const;
    // The glyph of the code, or null.
    const BitmapGlyph* FindGlyph(char16_t code) const;

private:
    void MakePageTextures(BitmapFontLoader& loader);
    void AddSpecialGlyphs();
    void InsertSorted(const BitmapGlyph& glyph);
    const BitmapGlyph& FindFallbackGlyph() const;

    RefCounterPtr<Renderer> renderer_;
    std::string name_;
    std::vector<BitmapGlyph> glyphs_;
    BitmapGlyph space_;
    float lineHeight_ = 0.0f;
    std::vector<RefCounterPtr<Texture>> pageTextures_;
    const BitmapGlyph* fallback_ = nullptr;
};

}  // namespace kol::impl
