#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/graphics/BitmapFontLoader.h"
#include "engine/graphics/BitmapGlyph.h"
#include "engine/render/Image.h"

namespace kol::impl {

// Cuts a legacy font's glyph strip into rows of glyphs and stacks the rows
// into pages: square power-of-two width c (512, or the strip's height rounded
// up to a power of two when that is more, doubled up to 1024 while c * c is
// below the strip's area) and power-of-two height.
class BitmapFontPacker : public BitmapFontLoader {
public:
    // Takes over the legacy loader's glyphs and line height. Any other loader
    // throws the not-implemented error. The strip's glyphs come from the data:
    // a strip without rows and a glyph reaching left or right of the strip (or
    // with a negative width) throw; glyph rectangles are clipped to the strip's
    // rows. A glyph wider than c widens the page to the next power of two that
    // holds it. Pages wider than 4096 or 256 MB of pages in all are refused.
    explicit BitmapFontPacker(BitmapFontLoader& source);

    std::vector<BitmapGlyph>& GetGlyphs() override { return glyphs_; }
    float GetLineHeight() const override { return lineHeight_; }
    const std::vector<RefCounterPtr<Image>>& GetPageImages() const override { return pageImages_; }

private:
    // Glyphs [first, end) of the strip, copied side by side from the strip's
    // columns [left, right).
    struct Row {
        size_t first = 0;
        size_t end = 0;
        int left = 0;
        int right = 0;
    };

    [[noreturn]] void ThrowTooLarge() const;
    void CheckGlyphs(const Image& strip);
    std::vector<Row> SplitRows(int pageWidth) const;
    void BuildPages(const Image& strip, const std::vector<Row>& rows, int pageWidth);

    std::string path_;
    std::vector<BitmapGlyph> glyphs_;
    float lineHeight_ = 0.0f;
    std::vector<RefCounterPtr<Image>> pageImages_;
};

// The packer's page width for a strip and the widest glyph on it.
int GetBitmapFontPageWidth(int stripWidth, int stripHeight, int widestGlyph);

}  // namespace kol::impl
