/*
 * Holds an image's pixels in a byte buffer sized from width, height and bytes per pixel. For
 * compressed images, Decompress decodes once into a cached copy, in L8 for Bit1 and RGBA8888
 * otherwise, and then returns that copy. DecodeInto dispatches on the pixel type and leaves the
 * copy's zero-filled pixels untouched when the source data is too short.
 */
#include "engine/render/Image.h"

#include <algorithm>

#include "engine/core/pixels/DXTCodec.h"
#include "engine/render/PVRTCDecompression.h"

namespace kol {

namespace {

// Called only for DXT types; any type other than DXT1 or DXT3 maps to DXT5.
DXTFormat GetDXTFormat(PixelType type) {
    switch (type) {
        case DXT1:
            return DXTFormat::DXT1;
        case DXT3:
            return DXTFormat::DXT3;
        default:
            return DXTFormat::DXT5;
    }
}

}  // namespace

Image::Image(PixelType type, int width, int height) {
    Allocate(width, height, type);
}

void Image::Allocate(int width, int height, PixelType type) {
    // Negative sizes clamp to 0, which gives an empty buffer, so GetPixels and GetPixelAddress
    // return null.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixelType_ = type;
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) *
                   static_cast<size_t>(kol::GetBytesPerPixel(type)));
}

ChannelOrder Image::GetChannelOrder() const {
    if (channelOrder_ != ChannelOrderByPixelType) {
        return channelOrder_;
    }
    // Pixel types ordered at or before RGB565 in PixelType report RGB order; later ones keep
    // ChannelOrderByPixelType.
    return pixelType_ <= RGB565 ? ChannelOrderRGB : ChannelOrderByPixelType;
}

uint8_t* Image::GetPixels() {
    return pixels_.empty() ? nullptr : pixels_.data();
}

const uint8_t* Image::GetPixels() const {
    return pixels_.empty() ? nullptr : pixels_.data();
}

size_t Image::GetPixelOffset(int x, int y) const {
    // A compressed image has no per-pixel address, so every position maps to the start of the
    // data.
    if (IsCompressed()) {
        return 0;
    }
    // Width 10 at 4 bytes per pixel puts (2, 3) at (3 * 10 + 2) * 4 = 128.
    return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
           static_cast<size_t>(GetBytesPerPixel());
}

uint8_t* Image::GetPixelAddress(int x, int y) {
    return pixels_.empty() ? nullptr : pixels_.data() + GetPixelOffset(x, y);
}

const uint8_t* Image::GetPixelAddress(int x, int y) const {
    return pixels_.empty() ? nullptr : pixels_.data() + GetPixelOffset(x, y);
}

void Image::GetDecompressed(RefCounterPtr<Image>& out, const RefCounterPtr<Image>& image) {
    // Decoding into a local first lets out be the same pointer as image: the image stays alive
    // while Decompress reads its cached copy.
    RefCounterPtr<Image> result;
    Decompress(result, image);
    out = result;
}

void Image::Decompress(RefCounterPtr<Image>& out, const RefCounterPtr<Image>& image) {
    if (!image->IsCompressed()) {
        out = image;
        return;
    }
    // The copy is made on the first call and cached on the source image; later calls return the
    // same copy, which carries the source's name.
    if (!image->decompressed_) {
        const PixelType copyType = image->pixelType_ == Bit1 ? L8 : RGBA8888;
        RefCounterPtr<Image> copy(new Image(copyType, image->width_, image->height_));
        copy->name_ = image->name_;
        image->DecodeInto(*copy);
        image->decompressed_ = copy;
    }
    out = image->decompressed_;
}

void Image::DecodeInto(Image& copy) const {
    // An image without pixels has nothing to decode, however many rows or columns it claims.
    if (width_ == 0 || height_ == 0) {
        return;
    }
    const uint64_t available = pixels_.size();
    switch (pixelType_) {
        case DXT1:
        case DXT3:
        case DXT5: {
            const DXTFormat format = GetDXTFormat(pixelType_);
            // Data shorter than the format needs leaves the copy's zero-filled pixels as they are,
            // with no read past the buffer.
            if (available >= GetDXTDataSize(width_, height_, format)) {
                DecompressDXTImage(copy.GetPixels(), width_, height_, pixels_.data(), format);
            }
            return;
        }
        case PVRTC2RGB:
        case PVRTC2RGBA:
        case PVRTC4RGB:
        case PVRTC4RGBA: {
            const bool twoBitMode = pixelType_ == PVRTC2RGB || pixelType_ == PVRTC2RGBA;
            // PVRTC also needs sizes the decoder accepts; otherwise the copy stays zero-filled.
            if (CanDecompressPVRTC(width_, height_, twoBitMode) &&
                available >= GetPVRTCDataSize(width_, height_, twoBitMode)) {
                DecompressPVRTC(copy.GetPixels(), pixels_.data(), twoBitMode, width_, height_);
            }
            return;
        }
        // Every other compressed type is decoded as one bit per pixel.
        default:
            DecompressBit1(copy);
            return;
    }
}

void Image::DecompressBit1(Image& target) const {
    // Rows are padded to whole bytes: width 10 takes (10 + 7) / 8 = 2 bytes per row.
    const size_t rowBytes = (static_cast<size_t>(width_) + 7) / 8;
    if (pixels_.size() < rowBytes * static_cast<size_t>(height_)) {
        return;
    }
    for (int y = 0; y < height_; ++y) {
        const uint8_t* row = pixels_.data() + static_cast<size_t>(y) * rowBytes;
        uint8_t* out = target.GetPixelAddress(0, y);
        for (int x = 0; x < width_; ++x) {
            // The most significant bit comes first: x = 9 reads byte 1 with mask 0x80 >> 1 = 0x40,
            // and a set bit gives 255.
            const bool set = (row[x / 8] & (0x80 >> (x % 8))) != 0;
            out[x] = set ? 255 : 0;
        }
    }
}

}  // namespace kol
