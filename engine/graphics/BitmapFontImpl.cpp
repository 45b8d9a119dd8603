/*
 * Builds a font's lookup table: glyphs sorted by UTF-16 code so that lookups are binary searches,
 * with a space and a line break added when the font lacks them. A fallback glyph is chosen for
 * codes the font lacks. Textures are made from the loader's page images only when a renderer is
 * given. GetGlyphs maps each code unit to a pointer into the glyph vector or to the fallback.
 */
#include "engine/graphics/BitmapFontImpl.h"

#include <algorithm>
#include <utility>

#include "engine/render/GraphicFactory.h"

namespace kol::impl {

namespace {

constexpr char16_t kSpaceCode = u' ';
constexpr char16_t kLineBreakCode = u'\n';
// Stand-ins for a character the font lacks, in order of preference.
constexpr std::u16string_view kFallbackCodes = u"?*%#-";

bool CodeLess(const BitmapGlyph& glyph, char16_t code) {
    return glyph.code < code;
}

// 0.625 times the average advance, halves rounded up; 0 without glyphs.
int SynthesisedSpaceAdvance(const std::vector<BitmapGlyph>& glyphs) {
    if (glyphs.empty()) {
        return 0;
    }
    double sum = 0.0;
    for (const BitmapGlyph& glyph : glyphs) {
        sum += glyph.advance;
    }
    const double average = sum / static_cast<double>(glyphs.size());
    // Advances 8 and 12 average 10; 10 * 0.625 + 0.5 = 6.75, which truncates to 6.
    return static_cast<int>(average * 0.625 + 0.5);
}

}  // namespace

BitmapFontImpl::BitmapFontImpl(const RefCounterPtr<Renderer>& renderer, std::string name,
                               BitmapFontLoader& loader)
    : renderer_(renderer),
      name_(std::move(name)),
      glyphs_(std::move(loader.GetGlyphs())),
      lineHeight_(loader.GetLineHeight()) {
    if (renderer_) {
        MakePageTextures(loader);
    }
    // The stable sort keeps the loader's order among equal codes, and lower_bound then finds the
    // first of them.
    std::stable_sort(glyphs_.begin(), glyphs_.end(),
                     [](const BitmapGlyph& a, const BitmapGlyph& b) { return a.code < b.code; });
    // The special glyphs must be inserted before the fallback pointer is taken: inserting may
    // reallocate the vector and move the glyphs it points into.
    AddSpecialGlyphs();
    fallback_ = &FindFallbackGlyph();
}

void BitmapFontImpl::MakePageTextures(BitmapFontLoader& loader) {
    for (const RefCounterPtr<Image>& image : loader.GetPageImages()) {
        RefCounterPtr<Texture> texture;
        renderer_->GetGraphicFactory().CreateTexture(0, image, 1, texture);
        pageTextures_.push_back(texture);
    }
}

void BitmapFontImpl::AddSpecialGlyphs() {
    space_.code = kSpaceCode;
    if (const BitmapGlyph* space = FindGlyph(kSpaceCode)) {
        space_ = *space;
    } else {
        // Page -1 marks a glyph without a picture, which the drawer skips.
        space_.page = -1;
        space_.advance = SynthesisedSpaceAdvance(glyphs_);
        InsertSorted(space_);
    }
    if (FindGlyph(kLineBreakCode) == nullptr) {
        // The line break copies the space's page, rectangle and advance, so it draws whatever the
        // space draws.
        BitmapGlyph lineBreak = space_;
        lineBreak.code = kLineBreakCode;
        InsertSorted(lineBreak);
    }
}

void BitmapFontImpl::InsertSorted(const BitmapGlyph& glyph) {
    // lower_bound places the glyph before any glyph with an equal code, keeping the vector sorted.
    const auto place = std::lower_bound(glyphs_.begin(), glyphs_.end(), glyph.code, CodeLess);
    glyphs_.insert(place, glyph);
}

const BitmapGlyph* BitmapFontImpl::FindGlyph(char16_t code) const {
    const auto found = std::lower_bound(glyphs_.begin(), glyphs_.end(), code, CodeLess);
    // lower_bound yields the first code not less than the one sought, so equality must still be
    // checked.
    return found != glyphs_.end() && found->code == code ? &*found : nullptr;
}

const BitmapGlyph& BitmapFontImpl::FindFallbackGlyph() const {
    for (const char16_t code : kFallbackCodes) {
        if (const BitmapGlyph* glyph = FindGlyph(code)) {
            return *glyph;
        }
    }
    // This is the member copy, not the element inside the vector, so it survives later changes to
    // the vector.
    return space_;
}

GlyphRun BitmapFontImpl::GetGlyphs(std::u16string_view text) const {
    GlyphRun run;
    for (const char16_t code : text) {
        const BitmapGlyph* glyph = FindGlyph(code);
        run.PushBack(glyph != nullptr ? glyph : fallback_);
    }
    return run;
}

}  // namespace kol::impl
