#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/render/Image.h"

namespace kol {

// Answers whether points of a graphic fall on opaque pixels.
class ImageMask : public RefCounter {
public:
    virtual bool IsOpaque(int x, int y) const = 0;
    // Tests the points row by row from the top, each row from the left; false
    // for an empty rectangle.
    virtual bool IsAnyOpaque(const IntRect& rect) const;
};

// One bit per pixel of a rectangle of an image, set where the pixel is opaque:
// for L8 images where the luminance is 0 (the black of mask images), for every
// other type where alpha is 10 or more. Bit x + width * y of the rectangle is
// bit (b mod 32) of word (b div 32); rows are packed without padding.
class ImageBitMask : public ImageMask {
public:
    // Pixels of the rectangle outside the image stay clear. Throws "Image is
    // too large" for a rectangle whose bits would exceed the decoded-image limit.
    ImageBitMask(const RefCounterPtr<Image>& image, const IntRect& rect);

    bool IsOpaque(int x, int y) const override;

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    const std::vector<uint32_t>& GetBits() const { return bits_; }

private:
    void SetBit(int64_t bit) { bits_[static_cast<size_t>(bit / 32)] |= uint32_t{1} << (bit % 32); }
    void ReadPixels(const Image& image, const IntRect& rect);

    int width_;
    int height_;
    std::vector<uint32_t> bits_;
};

// The hit masks of a texture: one bit mask per frame, in frame order.
class TextureMask : public RefCounter {
public:
    // frameCount equal frames side by side; a width that is not a multiple of
    // the count leaves the last columns in no frame. Throws for no frames or
    // frames narrower than one pixel.
    TextureMask(const RefCounterPtr<Image>& image, int frameCount);
    // One mask over the rectangle. Throws unless the rectangle lies inside the image.
    TextureMask(const IntRect& rect, const RefCounterPtr<Image>& image);

    int GetFrameWidth() const { return frameWidth_; }
    int GetFrameHeight() const { return frameHeight_; }
    int GetFrameCount() const { return static_cast<int>(masks_.size()); }
    // Null for an index out of range.
    RefCounterPtr<ImageBitMask> GetFrameMask(int frame) const;

private:
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    std::vector<RefCounterPtr<ImageBitMask>> masks_;
};

}  // namespace kol
