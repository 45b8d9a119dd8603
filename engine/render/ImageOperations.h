#pragma once

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/render/Image.h"

namespace kol {

// Rectangles are {left, top, right, bottom} with right and bottom exclusive.

// Copies the source rectangle to the destination at (x, y). Refuses, returning
// false and changing nothing, a compressed destination, differing pixel types,
// and a rectangle or destination point that does not lie inside both images.
bool CopyImageRect(const IntRect& sourceRect, Image& destination, const Image& source, int x, int y);

// Sets out to a new image of the source's pixel type holding a copy of the
// rectangle; a compressed source gives an image of the rectangle's size without data.
void CopyImageRegion(const IntRect& rect, const Image& source, RefCounterPtr<Image>& out);

// The part of the rectangle that holds pixels with non-zero alpha, for RGBA8888
// and LA88 images (pixels outside the image count as transparent); a rectangle
// without visible pixels gives the 1x1 rectangle at its left and top. Other
// pixel types give the rectangle unchanged.
IntRect GetVisibleRect(const Image& image, const IntRect& rect);

// Swaps red and blue in place inside the rectangle, for RGBA8888, RGBX8888 and
// RGB888 (first and third byte) and RGBA4444 (R, G, B, A nibbles become A, R, G, B).
// The stored channel order is not changed.
void SwapRedBlue(const IntRect& rect, Image& image);

// Sets out to a new RGBA8888 image made from the rectangle of an RGBA8888 or
// RGB888 image (alpha 255). Other pixel types throw the not-implemented
// exception, a rectangle outside the image the invalid-argument one; a
// rectangle without rows gives an empty image.
void ConvertPixelType(const IntRect& rect, const Image& image, RefCounterPtr<Image>& out);

}  // namespace kol
