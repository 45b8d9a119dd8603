/*
 * Repacks a legacy font's single glyph strip into pages of power-of-two size. The constructor
 * takes the glyphs, checks them against the strip, picks a page width and splits the glyphs into
 * rows whose column span fits that width. It then stacks as many strip-high rows per page as the
 * width allows, rewriting each glyph's page and rectangle to its new place. Both size limits are
 * checked before any page is allocated.
 */
#include "engine/graphics/BitmapFontPacker.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Geometry.h"
#include "engine/graphics/LegacyFontLoader.h"
#include "engine/render/ImageOperations.h"

namespace kol::impl {

namespace {

constexpr int kSmallestPageWidth = 512;
constexpr int kLargestDoubledPageWidth = 1024;
// Bounds for what a strip from the data may ask for: a page as wide as the
// largest textures, and all pages together 256 MB of RGBA pixels.
constexpr int kLargestPageWidth = 4096;
// 64 << 20 is 67,108,864 pixels, which at 4 bytes each is 256 MB.
constexpr int64_t kLargestTotalPagePixels = int64_t{64} << 20;

}  // namespace

int GetBitmapFontPageWidth(int stripWidth, int stripHeight, int widestGlyph) {
    // Strip 3000 by 32, widest glyph 40: start at 512, and since 512 * 512 is at least the area
    // 96,000, the width stays 512. Strip 40000 by 32 has area 1,280,000, so the width doubles to
    // 1024 and stops there.
    int width = std::max(RoundUpToPowerOfTwo(stripHeight), kSmallestPageWidth);
    const int64_t area = int64_t{stripWidth} * stripHeight;
    // Doubling ends at 1024; a wider page comes only from a tall strip or a wide glyph.
    while (width < kLargestDoubledPageWidth && int64_t{width} * width < area) {
        width *= 2;
    }
    // Because the width is at least the widest glyph, any single glyph fits in a row on its own.
    return std::max(width, RoundUpToPowerOfTwo(widestGlyph));
}

BitmapFontPacker::BitmapFontPacker(BitmapFontLoader& source) {
    auto* legacy = dynamic_cast<LegacyFontLoader*>(&source);
    if (legacy == nullptr) {
        ThrowNotImplemented("BitmapFontPacker, general case");
    }
    glyphs_ = std::move(legacy->GetGlyphs());
    lineHeight_ = legacy->GetLineHeight();
    RefCounterPtr<Image> strip;
    Image::GetDecompressed(strip, legacy->GetPageImages().front());
    path_ = legacy->GetPath();
    CheckGlyphs(*strip);
    int widestGlyph = 0;
    for (const BitmapGlyph& glyph : glyphs_) {
        widestGlyph = std::max(widestGlyph, glyph.source.right - glyph.source.left);
    }
    const int pageWidth = GetBitmapFontPageWidth(strip->GetWidth(), strip->GetHeight(), widestGlyph);
    // Checked before any page is built, so an oversize font throws without allocating.
    if (pageWidth > kLargestPageWidth) {
        ThrowTooLarge();
    }
    BuildPages(*strip, SplitRows(pageWidth), pageWidth);
}

void BitmapFontPacker::ThrowTooLarge() const {
    ThrowException("Bitmap font glyph image does not fit into pages: " + path_ + ".");
}

void BitmapFontPacker::CheckGlyphs(const Image& strip) {
    if (strip.GetHeight() <= 0) {
        ThrowException("Bitmap font glyph image has no rows: " + path_ + ".");
    }
    for (BitmapGlyph& glyph : glyphs_) {
        IntRect& rect = glyph.source;
        // Left and right are errors when out of range, while top and bottom are only clamped
        // below.
        if (rect.left < 0 || rect.right < rect.left || rect.right > strip.GetWidth()) {
            ThrowException("Bitmap font glyph lies outside its image: " + path_ + ".");
        }
        // Rows are copied whole, so only the strip's own rows belong to a glyph.
        rect.top = std::clamp(rect.top, 0, strip.GetHeight());
        // The bottom is clamped to at least the top, so no glyph gets a negative height.
        rect.bottom = std::clamp(rect.bottom, rect.top, strip.GetHeight());
    }
}

// A row takes glyphs while the columns they span together fit the page. The
// span is the row's leftmost to rightmost column, which for glyphs in strip
// order is the first glyph's left to the last one's right.
std::vector<BitmapFontPacker::Row> BitmapFontPacker::SplitRows(int pageWidth) const {
    // Glyphs [0,100), [100,300) and [300,600) with page width 512: the first two share a row
    // spanning 0 to 300, and the third would make the span 600, so it starts a new row spanning
    // 300 to 600.
    std::vector<Row> rows;
    for (size_t index = 0; index < glyphs_.size(); ++index) {
        const IntRect& rect = glyphs_[index].source;
        if (!rows.empty()) {
            Row& row = rows.back();
            const int left = std::min(row.left, rect.left);
            const int right = std::max(row.right, rect.right);
            if (right - left <= pageWidth) {
                row = {row.first, index + 1, left, right};
                continue;
            }
        }
        // A new row always begins with the glyph that did not fit, so no row is ever empty.
        rows.push_back({index, index + 1, rect.left, rect.right});
    }
    return rows;
}

void BitmapFontPacker::BuildPages(const Image& strip, const std::vector<Row>& rows, int pageWidth) {
    const int rowHeight = strip.GetHeight();
    // The page width is at least the strip height rounded up, so at least one row fits on each
    // page: 512 / 32 gives 16 rows.
    const size_t rowsPerPage = static_cast<size_t>(pageWidth / rowHeight);
    int64_t totalPixels = 0;
    // This first pass only adds up the page sizes, so the total limit throws before anything is
    // allocated.
    for (size_t pageFirst = 0; pageFirst < rows.size(); pageFirst += rowsPerPage) {
        const size_t pageRows = std::min(rowsPerPage, rows.size() - pageFirst);
        // Five rows of height 32 need 160 pixels, which rounds up to a page height of 256.
        totalPixels += int64_t{pageWidth} * RoundUpToPowerOfTwo(static_cast<int>(pageRows) * rowHeight);
        if (totalPixels > kLargestTotalPagePixels) {
            ThrowTooLarge();
        }
    }
    for (size_t pageFirst = 0; pageFirst < rows.size(); pageFirst += rowsPerPage) {
        const size_t pageRows = std::min(rowsPerPage, rows.size() - pageFirst);
        const int page = static_cast<int>(pageImages_.size());
        RefCounterPtr<Image> image(new Image(strip.GetPixelType(), pageWidth,
                                             RoundUpToPowerOfTwo(static_cast<int>(pageRows) * rowHeight)));
        for (size_t rowInPage = 0; rowInPage < pageRows; ++rowInPage) {
            const Row& row = rows[pageFirst + rowInPage];
            const int top = static_cast<int>(rowInPage) * rowHeight;
            // A row spanning no columns holds only zero-width glyphs and copies nothing.
            if (row.right > row.left) {
                // The row's columns are copied at the strip's full height to the page's left edge,
                // at this row's height offset.
                CopyImageRect({row.left, 0, row.right, rowHeight}, *image, strip, 0, top);
            }
            for (size_t index = row.first; index < row.end; ++index) {
                BitmapGlyph& glyph = glyphs_[index];
                glyph.page = page;
                // Each glyph moves left by the row's start column and down by the row's offset on
                // the page, keeping its place relative to the copied pixels.
                glyph.source = {glyph.source.left - row.left, glyph.source.top + top,
                                glyph.source.right - row.left, glyph.source.bottom + top};
            }
        }
        pageImages_.push_back(image);
    }
}

}  // namespace kol::impl
