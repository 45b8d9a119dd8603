#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/base/Geometry.h"

namespace kol::impl {

// An image of the art tool: rows of 8-bit R, G, B, A, colour not premultiplied.
struct ArtImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    ArtImage() = default;
    ArtImage(int32_t imageWidth, int32_t imageHeight)
        : width(imageWidth),
          height(imageHeight),
          pixels(static_cast<size_t>(imageWidth) * imageHeight * 4, 0) {}

    uint8_t* Pixel(int32_t x, int32_t y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* Pixel(int32_t x, int32_t y) const {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }
    IntSize Size() const { return {width, height}; }
};

// The smallest rectangle that holds every pixel that is not fully transparent;
// an empty rectangle for a clear image.
IntRect FindVisibleBounds(const ArtImage& image);

// Copies a rectangle of the source to the target with its top-left corner at
// (x, y), replacing the target's pixels.
void CopyPixels(const ArtImage& source, const IntRect& rect, ArtImage& target, int32_t x, int32_t y);

// Repeats the outermost pixels of a rectangle of the image once around it
// (corners included, nothing beyond the image's edges), so that a filtered or
// scaled draw of the rectangle samples its own edge just outside it, not the
// clear pixels of a packed page.
void RepeatEdgePixels(ArtImage& image, const IntRect& rect);

// Draws the source over the target at (x, y), blending by the source's alpha;
// what falls outside the target is cut away.
void BlendPixels(const ArtImage& source, ArtImage& target, int32_t x, int32_t y);

// The source made smaller by a whole factor, each pixel the mean of a square of
// factor x factor source pixels weighted by their alpha.
ArtImage ShrinkImage(const ArtImage& source, int32_t factor);

// Fills a rectangle with one colour, replacing the target's pixels.
void FillPixels(ArtImage& target, const IntRect& rect, uint32_t rgba);

}  // namespace kol::impl
