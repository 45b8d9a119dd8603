/*
 * Packs glyph images in two passes. ShelfLayout first gives every glyph a page and rectangle and
 * records each page's used height. Pack then creates pages of those heights, rounded up to powers
 * of two, and copies each glyph into its rectangle.
 */
#include "engine/graphics/GlyphPagePacker.h"

#include <algorithm>

#include "engine/core/base/Geometry.h"
#include "engine/render/ImageOperations.h"

namespace kol::impl {

namespace {

constexpr int kPageSize = 512;
constexpr int kGap = 1;

// Where each glyph goes and how high each page's used part is.
class ShelfLayout {
public:
    ShelfLayout(int pageWidth, int pageHeight) : pageWidth_(pageWidth), pageHeight_(pageHeight) {}

    GlyphPagePacker::Place Add(int width, int height) {
        if (usedHeights_.empty()) {
            usedHeights_.push_back(0);
        }
        // A glyph wider than what is left starts a new shelf below the current shelf's tallest
        // glyph plus the gap: at x 500 on a 512-wide page, a 20-wide glyph moves to x 0.
        if (x_ + width > pageWidth_) {
            x_ = 0;
            y_ += shelfHeight_ + kGap;
            shelfHeight_ = 0;
        }
        // A glyph that does not fit below starts a new page at its top-left. The page is at least
        // as high as the tallest glyph, so it always fits there.
        if (y_ + height > pageHeight_) {
            usedHeights_.push_back(0);
            x_ = 0;
            y_ = 0;
            shelfHeight_ = 0;
        }
        const GlyphPagePacker::Place place{static_cast<int>(usedHeights_.size()) - 1,
                                           {x_, y_, x_ + width, y_ + height}};
        x_ += width + kGap;
        shelfHeight_ = std::max(shelfHeight_, height);
        // The used height is the lowest bottom edge so far; it becomes the page image's height
        // before rounding.
        usedHeights_.back() = std::max(usedHeights_.back(), y_ + height);
        return place;
    }

    const std::vector<int>& GetUsedHeights() const { return usedHeights_; }

private:
    int pageWidth_;
    int pageHeight_;
    int x_ = 0;
    int y_ = 0;
    int shelfHeight_ = 0;
    std::vector<int> usedHeights_;
};

}  // namespace

void GlyphPagePacker::Pack(const std::vector<RefCounterPtr<Image>>& glyphImages, std::vector<Place>& places,
                           std::vector<RefCounterPtr<Image>>& pages) {
    places.clear();
    pages.clear();
    if (glyphImages.empty()) {
        return;
    }
    int widest = 0;
    int tallest = 0;
    for (const RefCounterPtr<Image>& image : glyphImages) {
        widest = std::max(widest, image->GetWidth());
        tallest = std::max(tallest, image->GetHeight());
    }
    // The page is at least as wide as the widest glyph, so a glyph alone on a shelf never
    // overflows it.
    const int pageWidth = std::max(kPageSize, RoundUpToPowerOfTwo(widest));
    ShelfLayout layout(pageWidth, std::max(kPageSize, RoundUpToPowerOfTwo(tallest)));
    for (const RefCounterPtr<Image>& image : glyphImages) {
        places.push_back(layout.Add(image->GetWidth(), image->GetHeight()));
    }
    // Every page takes the first image's pixel type, hence the rule that all images share one.
    const PixelType pixelType = glyphImages.front()->GetPixelType();
    for (const int usedHeight : layout.GetUsedHeights()) {
        // A used height of 300 gives a 512-high page, and 40 gives 64.
        pages.push_back(MakeRef<Image>(pixelType, pageWidth, RoundUpToPowerOfTwo(usedHeight)));
    }
    for (size_t index = 0; index < glyphImages.size(); ++index) {
        const Image& image = *glyphImages[index];
        const Place& place = places[index];
        CopyImageRect({0, 0, image.GetWidth(), image.GetHeight()}, *pages[static_cast<size_t>(place.page)],
                      image, place.rect.left, place.rect.top);
    }
}

}  // namespace kol::impl
