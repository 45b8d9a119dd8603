#pragma once

#include <string_view>
#include <vector>

#include "engine/core/base/Color.h"
#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/graphics/BitmapFont.h"
#include "engine/graphics/BitmapGlyph.h"
#include "engine/graphics/Sprite.h"

namespace kol {

// Turns text into glyph runs of one font, measures them and draws them
// through one sprite per page texture.
class BitmapFontDrawer : public RefCounter {
public:
    BitmapFontDrawer(const RefCounterPtr<BitmapFont>& font, float letterSpacing, float lineSpacing);

    // One glyph per UTF-16 unit of the UTF-8 text.
    impl::GlyphRun GetGlyphs(std::string_view text) const;
    // Lays the run out from the pen, with the letter spacing between glyphs,
    // and draws it unless measuring. Afterwards the pen stands after the last
    // glyph and one line (line height plus line spacing) lower.
    void DrawGlyphs(const impl::GlyphRun& glyphs, bool measureOnly, FloatPoint& pen);
    // The width of the text's run and the height of one line.
    FloatPoint MeasureText(std::string_view text);
    // The width of a run with the letter spacing between its glyphs.
    float MeasureGlyphs(const impl::GlyphRun& glyphs) const;

    const RefCounterPtr<BitmapFont>& GetFont() const { return font_; }
    const impl::BitmapFontImpl& GetFontImpl() const { return fontImpl_; }
    float GetLineHeight() const { return fontImpl_.GetLineHeight(); }
    float GetLetterSpacing() const { return letterSpacing_; }
    float GetLineSpacing() const { return lineSpacing_; }

    // Sets the colour and mode and gives them to every glyph sprite.
    void SetColor(const Color& color, int colorMode);
    const Color& GetColor() const { return color_; }
    int GetColorMode() const { return colorMode_; }
    // Sets the alpha and gives it to every glyph sprite (component 0).
    void SetAlpha(float alpha);
    float GetAlpha() const { return alpha_; }
    const std::vector<RefCounterPtr<Sprite>>& GetGlyphSprites() const { return glyphSprites_; }

private:
    RefCounterPtr<BitmapFont> font_;
    const impl::BitmapFontImpl& fontImpl_;
    std::vector<RefCounterPtr<Sprite>> glyphSprites_;
    float letterSpacing_ = 0.0f;
    float lineSpacing_ = 0.0f;
    Color color_;
    int colorMode_ = 0;
    float alpha_ = 1.0f;
};

}  // namespace kol
