#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/base/Exception.h"
#include "engine/core/base/StringUtils.h"
#include "engine/core/resources/testing/LoaderDataFolder.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/BitmapFontDrawer.h"
#include "engine/graphics/BitmapFontImplManager.h"
#include "engine/graphics/BitmapFontLoader.h"
#include "engine/graphics/TextLayout.h"
#include "engine/graphics/tests/GraphicsTestSupport.h"

namespace kol {

// A font held in memory: glyphs and a line height; its one page image holds
// the glyphs side by side, each as wide as its advance and as high as a line.
struct MemoryFont {
    std::vector<impl::BitmapGlyph> glyphs;
    float lineHeight = 10.0f;
};

// One glyph per UTF-16 unit of the characters with the advances, in that order.
inline MemoryFont MakeMemoryFont(std::u16string_view characters, const std::vector<int>& advances,
                                 float lineHeight = 10.0f) {
    MemoryFont font;
    font.lineHeight = lineHeight;
    int left = 0;
    for (size_t index = 0; index < characters.size(); ++index) {
        impl::BitmapGlyph glyph;
        glyph.code = characters[index];
        glyph.advance = advances.at(index);
        glyph.source = {left, 0, left + glyph.advance, static_cast<int>(lineHeight)};
        left += glyph.advance;
        font.glyphs.push_back(glyph);
    }
    return font;
}

// Hands a memory font's glyphs and its page image to the font manager.
class MemoryFontLoader : public impl::BitmapFontLoader {
public:
    explicit MemoryFontLoader(const MemoryFont& font) : glyphs_(font.glyphs), lineHeight_(font.lineHeight) {
        int width = 1;
        for (const impl::BitmapGlyph& glyph : glyphs_) {
            width = std::max(width, glyph.source.right);
        }
        RefCounterPtr<Image> page(new Image(RGBA8888, width, std::max(1, static_cast<int>(font.lineHeight))));
        std::fill(page->GetPixelBytes().begin(), page->GetPixelBytes().end(), uint8_t{255});
        pages_.push_back(page);
    }

    std::vector<impl::BitmapGlyph>& GetGlyphs() override { return glyphs_; }
    float GetLineHeight() const override { return lineHeight_; }
    const std::vector<RefCounterPtr<Image>>& GetPageImages() const override { return pages_; }

private:
    std::vector<impl::BitmapGlyph> glyphs_;
    float lineHeight_;
    std::vector<RefCounterPtr<Image>> pages_;
};

// The characters of a run of glyphs.
inline std::string GlyphText(const impl::GlyphRun& glyphs) {
    std::u16string text;
    for (const impl::BitmapGlyph* glyph : glyphs) {
        text += glyph->code;
    }
    return WideToUtf8(text);
}

// One text per line of the layout: the texts of the entries that share a top,
// joined by the separator.
inline std::vector<std::string> LaidOutLines(const TextLayout& layout, std::string_view separator) {
    std::vector<std::string> lines;
    float top = 0.0f;
    for (const TextLayoutEntry& entry : layout.GetEntries()) {
        if (lines.empty() || entry.rect.top != top) {
            lines.emplace_back();
            top = entry.rect.top;
        } else {
            lines.back() += separator;
        }
        lines.back() += GlyphText(entry.glyphs);
    }
    return lines;
}

// The smallest x and y of a recorded sprite quad.
inline FloatPoint QuadTopLeft(const std::vector<SpriteVertex>& vertices, size_t quad) {
    FloatPoint corner{vertices[quad * 4].x, vertices[quad * 4].y};
    for (size_t index = quad * 4; index < quad * 4 + 4; ++index) {
        corner = {std::min(corner.x, vertices[index].x), std::min(corner.y, vertices[index].y)};
    }
    return corner;
}

// A font manager over a recording renderer whose fonts come from memory by
// name (lower case); an unknown name throws as a missing font does.
class FontTest : public GraphicsTest {
protected:
    FontTest()
        : manager(MakeRef<impl::BitmapFontImplManager>(renderer, [this](const std::string& name) {
              ++loads;
              const auto found = fonts.find(ToLowerUtf8(name));
              if (found == fonts.end()) {
                  ThrowException("Font does not exist: " + name + ".");
              }
              return RefCounterPtr<impl::BitmapFontLoader>(MakeRef<MemoryFontLoader>(found->second));
          })) {}

    RefCounterPtr<BitmapFontDrawer> MakeDrawer(const std::string& name, float letterSpacing = 0.0f,
                                               float lineSpacing = 0.0f, const Color& color = {}) {
        const RefCounterPtr<BitmapFont> font = MakeRef<BitmapFont>(manager, name, color);
        RefCounterPtr<BitmapFontDrawer> drawer;
        font->CreateDrawer(drawer, letterSpacing, lineSpacing);
        return drawer;
    }

    testing::LoaderDataFolder data;
    std::map<std::string, MemoryFont> fonts;
    int loads = 0;
    RefCounterPtr<impl::BitmapFontImplManager> manager;
};

}  // namespace kol
