#pragma once

#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/BitmapFontLoader.h"
#include "engine/graphics/BitmapGlyph.h"
#include "engine/render/Image.h"

namespace kol::impl {

// A prepared bitmap font: the description "<path>.txt" and one image, the
// glyph strip, that all glyph rectangles refer to (page 0). Its line height is
// the strip's height. BitmapFontPacker cuts the strip into texture pages.
class LegacyFontLoader : public BitmapFontLoader {
public:
    // Throws "Bitmap font txt file does not exist: <path>.txt." and the
    // description's parsing errors. The strip is "<folder>/<name>_", else
    // "<folder>/_<name>"; when both are absent it is the placeholder image.
    explicit LegacyFontLoader(std::string path);

    std::vector<BitmapGlyph>& GetGlyphs() override { return glyphs_; }
    float GetLineHeight() const override;
    const std::vector<RefCounterPtr<Image>>& GetPageImages() const override { return pageImages_; }

    const std::string& GetPath() const { return path_; }
    const Image& GetGlyphImage() const { return *glyphImage_; }

private:
    void ReadDescription();
    void LoadGlyphImage();

    std::string path_;
    std::vector<BitmapGlyph> glyphs_;
    RefCounterPtr<Image> glyphImage_;
    std::vector<RefCounterPtr<Image>> pageImages_;
};

// Where the legacy font of the name is in the current language: below
// "gfx/fonts/<substitution folder>" when the settings "framework/FontSubstitution"
// name a folder for the language and the font is there, else below
// "gfx/fonts". A font is there when its description "<path>.txt" is.
bool FindLegacyFontPath(std::string& path, const std::string& fontName);

}  // namespace kol::impl
