/*
 * Pixel operations on ArtImage for trimming, packing and composing the tool's images: finding the
 * visible area, copying, padding edges, blending, shrinking and filling. CopyPixels and FillPixels
 * do not clip, so callers must pass rectangles and positions inside both images; BlendPixels clips
 * to the target and RepeatEdgePixels stops at the image's edges.
 */
#include "tools/kolart/ArtImage.h"

#include <algorithm>

namespace kol::impl {

IntRect FindVisibleBounds(const ArtImage& image) {
    // Starts inverted, left at the width and right at 0, so the first visible pixel sets all four
    // sides; a right of 0 afterwards means no visible pixel.
    IntRect bounds{image.width, image.height, 0, 0};
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            if (image.Pixel(x, y)[3] != 0) {
                bounds.left = std::min(bounds.left, x);
                bounds.top = std::min(bounds.top, y);
                bounds.right = std::max(bounds.right, x + 1);
                bounds.bottom = std::max(bounds.bottom, y + 1);
            }
        }
    }
    return bounds.right == 0 ? IntRect{} : bounds;
}

void CopyPixels(const ArtImage& source, const IntRect& rect, ArtImage& target, int32_t x, int32_t y) {
    for (int32_t row = 0; row < rect.Height(); ++row) {
        const uint8_t* from = source.Pixel(rect.left, rect.top + row);
        // Each row of the rectangle is contiguous, so one copy of Width times 4 bytes moves it.
        std::copy(from, from + rect.Width() * 4, target.Pixel(x, y + row));
    }
}

void RepeatEdgePixels(ArtImage& image, const IntRect& rect) {
    // Sides first: the columns just left and right of the rectangle receive its edge columns.
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        if (rect.left > 0) {
            std::copy_n(image.Pixel(rect.left, y), 4, image.Pixel(rect.left - 1, y));
        }
        if (rect.right < image.width) {
            std::copy_n(image.Pixel(rect.right - 1, y), 4, image.Pixel(rect.right, y));
        }
    }
    // Then the rows above and below, one column wider on each side, so the corners take the pixels
    // just copied into the side columns. Rect 2..4 by 2..4 in 8 by 8 fills columns 1 and 4 for
    // rows 2 and 3, then rows 1 and 4 for columns 1 to 4.
    const int32_t left = std::max(rect.left - 1, 0);
    const int32_t right = std::min(rect.right + 1, image.width);
    for (int32_t x = left; x < right; ++x) {
        if (rect.top > 0) {
            std::copy_n(image.Pixel(x, rect.top), 4, image.Pixel(x, rect.top - 1));
        }
        if (rect.bottom < image.height) {
            std::copy_n(image.Pixel(x, rect.bottom - 1), 4, image.Pixel(x, rect.bottom));
        }
    }
}

void BlendPixels(const ArtImage& source, ArtImage& target, int32_t x, int32_t y) {
    for (int32_t row = std::max(0, -y); row < source.height && y + row < target.height; ++row) {
        for (int32_t column = std::max(0, -x); column < source.width && x + column < target.width; ++column) {
            const uint8_t* from = source.Pixel(column, row);
            uint8_t* to = target.Pixel(x + column, y + row);
            const int alpha = from[3];
            // Source-over with straight alpha: the target keeps the share of its alpha that the
            // source lets through. Source alpha 255 replaces the target, 0 leaves it unchanged,
            // and when both alphas are 0 the colour stays as it was.
            const int below = to[3] * (255 - alpha) / 255;
            const int outAlpha = alpha + below;
            for (int channel = 0; channel < 3 && outAlpha > 0; ++channel) {
                to[channel] = static_cast<uint8_t>((from[channel] * alpha + to[channel] * below) / outAlpha);
            }
            to[3] = static_cast<uint8_t>(outAlpha);
        }
    }
}

ArtImage ShrinkImage(const ArtImage& source, int32_t factor) {
    ArtImage result(source.width / factor, source.height / factor);
    for (int32_t y = 0; y < result.height; ++y) {
        for (int32_t x = 0; x < result.width; ++x) {
            int sums[4] = {0, 0, 0, 0};
            for (int32_t dy = 0; dy < factor; ++dy) {
                for (int32_t dx = 0; dx < factor; ++dx) {
                    const uint8_t* from = source.Pixel(x * factor + dx, y * factor + dy);
                    for (int channel = 0; channel < 3; ++channel) {
                        // Colour is weighted by alpha so clear pixels do not darken the mean; with
                        // factor 2, one opaque red pixel and three clear ones give red at alpha
                        // 255 / 4 = 63. Rows and columns past a multiple of factor are dropped.
                        sums[channel] += from[channel] * from[3];
                    }
                    sums[3] += from[3];
                }
            }
            uint8_t* to = result.Pixel(x, y);
            for (int channel = 0; channel < 3 && sums[3] > 0; ++channel) {
                to[channel] = static_cast<uint8_t>(sums[channel] / sums[3]);
            }
            to[3] = static_cast<uint8_t>(sums[3] / (factor * factor));
        }
    }
    return result;
}

void FillPixels(ArtImage& target, const IntRect& rect, uint32_t rgba) {
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
            uint8_t* to = target.Pixel(x, y);
            // The colour is packed as 0xRRGGBBAA, red in the top byte.
            to[0] = static_cast<uint8_t>(rgba >> 24);
            to[1] = static_cast<uint8_t>(rgba >> 16);
            to[2] = static_cast<uint8_t>(rgba >> 8);
            to[3] = static_cast<uint8_t>(rgba);
        }
    }
}

}  // namespace kol::impl
