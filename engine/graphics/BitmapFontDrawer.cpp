/*
 * Lays out glyph runs of one font from left to right, moving a pen by each glyph's advance with
 * the letter spacing between glyphs. Each glyph is drawn by reusing its page's sprite with the
 * glyph's source rectangle. Measuring runs the same loop without drawing, and MeasureGlyphs
 * repeats only its width sums. Colour and alpha are stored on the drawer and pushed to every page
 * sprite.
 */
#include "engine/graphics/BitmapFontDrawer.h"

#include <cstddef>

#include "engine/core/base/StringUtils.h"

namespace kol {

BitmapFontDrawer::BitmapFontDrawer(const RefCounterPtr<BitmapFont>& font, float letterSpacing,
                                   float lineSpacing)
    : font_(font), fontImpl_(font->GetImpl()), letterSpacing_(letterSpacing), lineSpacing_(lineSpacing) {
    for (const RefCounterPtr<Texture>& texture : fontImpl_.GetPageTextures()) {
        // Sprite i serves page i; a font without textures gets no sprites, so nothing is ever
        // drawn.
        glyphSprites_.push_back(MakeRef<Sprite>(fontImpl_.GetRenderer(), texture));
    }
}

impl::GlyphRun BitmapFontDrawer::GetGlyphs(std::string_view text) const {
    return fontImpl_.GetGlyphs(Utf8ToWide(text));
}

void BitmapFontDrawer::DrawGlyphs(const impl::GlyphRun& glyphs, bool measureOnly, FloatPoint& pen) {
    for (size_t index = 0; index < glyphs.Size(); ++index) {
        const impl::BitmapGlyph& glyph = *glyphs[index];
        // Spacing goes only between glyphs: three glyphs of advance 10 with spacing 2 give a width
        // of 34.
        if (index > 0) {
            pen.x += letterSpacing_;
        }
        // A glyph on page -1 (a synthesised space) or on a page with no sprite is not drawn but
        // still advances the pen.
        const bool hasSprite = glyph.page >= 0 && static_cast<size_t>(glyph.page) < glyphSprites_.size();
        if (!measureOnly && hasSprite) {
            Sprite& sprite = *glyphSprites_[static_cast<size_t>(glyph.page)];
            sprite.SetSourceRect(glyph.source);
            sprite.GetPlacement().positions[0] = {
                glyph.offsetX + pen.x - static_cast<float>(glyph.source.left),
                glyph.offsetY + pen.y - static_cast<float>(glyph.source.top)};
            sprite.Draw();
        }
        pen.x += static_cast<float>(glyph.advance);
    }
    // The pen moves one line down even when only measuring, so an empty text measures as zero
    // width and line height plus line spacing.
    pen.y += GetLineHeight() + lineSpacing_;
}

FloatPoint BitmapFontDrawer::MeasureText(std::string_view text) {
    FloatPoint pen;
    DrawGlyphs(GetGlyphs(text), true, pen);
    return pen;
}

float BitmapFontDrawer::MeasureGlyphs(const impl::GlyphRun& glyphs) const {
    // The same sums in the same order as DrawGlyphs, so both agree to the bit.
    float width = 0.0f;
    for (size_t index = 0; index < glyphs.Size(); ++index) {
        if (index > 0) {
            width += letterSpacing_;
        }
        width += static_cast<float>(glyphs[index]->advance);
    }
    return width;
}

void BitmapFontDrawer::SetColor(const Color& color, int colorMode) {
    color_ = color;
    colorMode_ = colorMode;
    for (const RefCounterPtr<Sprite>& sprite : glyphSprites_) {
        sprite->SetColor(color, colorMode);
    }
}

void BitmapFontDrawer::SetAlpha(float alpha) {
    alpha_ = alpha;
    for (const RefCounterPtr<Sprite>& sprite : glyphSprites_) {
        // The alpha is given as component 0 only.
        sprite->SetAlpha(alpha, 0);
    }
}

}  // namespace kol
