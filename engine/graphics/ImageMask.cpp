/*
 * Builds opacity bitmaps with one bit per pixel of a rectangle, packed into 32-bit words. A
 * TextureMask holds one bitmap per frame of a strip, or a single bitmap for one rectangle.
 */
#include "engine/graphics/ImageMask.h"

#include <algorithm>
#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/render/ImageDataLimits.h"

namespace kol {

bool ImageMask::IsAnyOpaque(const IntRect& rect) const {
    // An empty or inverted rectangle runs no iterations and yields false.
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (IsOpaque(x, y)) {
                return true;
            }
        }
    }
    return false;
}

namespace {

bool IsOpaquePixel(const uint8_t* address, PixelType type) {
    const PixelRGBA pixel = ReadPixelRGBA(address, type);
    // For L8 images, only pure black pixels count as opaque; for every other type, an alpha above
    // 9 does.
    if (type == L8) {
        return pixel.red == 0 && pixel.green == 0 && pixel.blue == 0;
    }
    return pixel.alpha > 9;
}

}  // namespace

ImageBitMask::ImageBitMask(const RefCounterPtr<Image>& image, const IntRect& rect)
    : width_(std::max(rect.Width(), 0)), height_(std::max(rect.Height(), 0)) {
    const uint64_t bitCount = static_cast<uint64_t>(width_) * static_cast<uint64_t>(height_);
    // The decoded byte size is checked before the bit vector is allocated.
    impl::CheckDecodedImageSize(bitCount / 8);
    // The bit count is rounded up to whole 32-bit words: a 40×3 rectangle has 120 bits and takes 4
    // words.
    bits_.assign(static_cast<size_t>((bitCount + 31) / 32), 0);
    RefCounterPtr<Image> pixels;
    Image::GetDecompressed(pixels, image);
    ReadPixels(*pixels, rect);
}

// Only the part of the rectangle that lies inside the image is read.
void ImageBitMask::ReadPixels(const Image& image, const IntRect& rect) {
    // An image without pixel data leaves every bit clear.
    if (image.GetPixels() == nullptr) {
        return;
    }
    const int right = std::min(rect.right, image.GetWidth());
    const int bottom = std::min(rect.bottom, image.GetHeight());
    for (int y = std::max(rect.top, 0); y < bottom; ++y) {
        for (int x = std::max(rect.left, 0); x < right; ++x) {
            if (IsOpaquePixel(image.GetPixelAddress(x, y), image.GetPixelType())) {
                // Bits are indexed relative to the rectangle's top-left corner, row by row with
                // stride width_.
                SetBit(static_cast<int64_t>(x - rect.left) + static_cast<int64_t>(width_) * (y - rect.top));
            }
        }
    }
}

bool ImageBitMask::IsOpaque(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return false;
    }
    const int64_t bit = static_cast<int64_t>(x) + static_cast<int64_t>(width_) * y;
    // Bit n lives in word n / 32 at position n % 32.
    return (bits_[static_cast<size_t>(bit / 32)] >> (bit % 32) & 1U) != 0;
}

namespace {

[[noreturn]] void ThrowMaskError(const Image& image, const std::string& detail) {
    std::ostringstream message;
    message << "Cannot build the hit mask of \"" << image.GetName() << "\": " << detail;
    ThrowException(message);
}

}  // namespace

TextureMask::TextureMask(const RefCounterPtr<Image>& image, int frameCount) {
    if (frameCount <= 0) {
        ThrowMaskError(*image, "no frames.");
    }
    // Integer division drops leftover columns: a 100-pixel-wide image in 3 frames gives frames 33
    // pixels wide, and the last column is unused.
    frameWidth_ = image->GetWidth() / frameCount;
    frameHeight_ = image->GetHeight();
    if (frameWidth_ <= 0) {
        ThrowMaskError(*image, "more frames than columns.");
    }
    for (int frame = 0; frame < frameCount; ++frame) {
        const IntRect rect{frame * frameWidth_, 0, (frame + 1) * frameWidth_, frameHeight_};
        masks_.push_back(MakeRef<ImageBitMask>(image, rect));
    }
}

TextureMask::TextureMask(const IntRect& rect, const RefCounterPtr<Image>& image)
    : frameWidth_(rect.Width()), frameHeight_(rect.Height()) {
    // The rectangle must be non-empty and lie wholly inside the image.
    const bool inside = rect.left >= 0 && rect.top >= 0 && rect.right <= image->GetWidth() &&
                        rect.bottom <= image->GetHeight() && rect.Width() > 0 && rect.Height() > 0;
    if (!inside) {
        ThrowMaskError(*image, "the rectangle does not lie inside the image.");
    }
    masks_.push_back(MakeRef<ImageBitMask>(image, rect));
}

RefCounterPtr<ImageBitMask> TextureMask::GetFrameMask(int frame) const {
    // A frame index out of range yields a null mask instead of throwing.
    if (frame < 0 || frame >= GetFrameCount()) {
        return {};
    }
    return masks_[static_cast<size_t>(frame)];
}

}  // namespace kol
