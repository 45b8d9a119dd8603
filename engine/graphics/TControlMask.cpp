/*
 * Hit-tests points against a rectangle with exclusive right and bottom edges, or against the zero
 * pixels of an L8 image placed at an offset.
 */
#include "engine/graphics/TControlMask.h"

#include <sstream>

#include "engine/core/base/Exception.h"

namespace kol::impl {

bool TControlRectMask::HitTest(int x, int y) const {
    // With rect 0,0,10,10, x = 9 hits and x = 10 misses.
    return rect_.left <= x && x < rect_.right && rect_.top <= y && y < rect_.bottom;
}

TControlImageMask::TControlImageMask(int offsetX, int offsetY, const RefCounterPtr<Image>& image)
    : offsetX_(offsetX), offsetY_(offsetY) {
    Image::Decompress(image_, image);
    // Rejects an empty decompression result as well as any format other than L8.
    if (!image_ || image_->GetPixelType() != L8) {
        std::ostringstream message;
        message << "Unsupported button mask pixel format. \"" << image->GetName() << "\".";
        ThrowException(message);
    }
}

bool TControlImageMask::HitTest(int x, int y) const {
    x -= offsetX_;
    y -= offsetY_;
    // Points outside the image miss, so no pixel beyond its bounds is read.
    if (x < 0 || y < 0 || x >= image_->GetWidth() || y >= image_->GetHeight()) {
        return false;
    }
    return *image_->GetPixelAddress(x, y) == 0;
}

}  // namespace kol::impl
