#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/RefCounter.h"
#include "engine/render/PixelType.h"

namespace kol {

// The largest pixel buffer a decoder makes for an image read from a file. Image
// files are untrusted: their declared sizes are checked against this before
// anything is allocated.
inline constexpr uint64_t kMaxDecodedImageBytes = uint64_t{1} << 28;

// A pixel buffer in main memory. Uncompressed rows are stored top row first
// without padding. A compressed image keeps its blocks and makes an uncompressed
// copy on the first request for one.
class Image : public RefCounter {
public:
    Image() = default;
    // As Allocate, every byte 0.
    Image(PixelType type, int width, int height);

    // A negative width or height becomes 0. Sizes the pixels to width x height x
    // bytes per pixel, which is none for the compressed types: a decoder that
    // stores compressed data sizes them itself. New bytes are 0.
    void Allocate(int width, int height, PixelType type);

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    PixelType GetPixelType() const { return pixelType_; }
    int GetBytesPerPixel() const { return kol::GetBytesPerPixel(pixelType_); }
    bool IsCompressed() const { return IsCompressedPixelType(pixelType_); }

    // The stored order when set, else RGB for types 0 to 4 and none for the others.
    ChannelOrder GetChannelOrder() const;
    void SetChannelOrder(ChannelOrder order) { channelOrder_ = order; }

    // Null for an empty image.
    uint8_t* GetPixels();
    const uint8_t* GetPixels() const;
    // Null for an empty image; the start of the data for a compressed type.
    uint8_t* GetPixelAddress(int x, int y);
    const uint8_t* GetPixelAddress(int x, int y) const;
    std::vector<uint8_t>& GetPixelBytes() { return pixels_; }
    const std::vector<uint8_t>& GetPixelBytes() const { return pixels_; }

    // The file name (without folder) of the stream the image was decoded from.
    std::string GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    // Sets out to the uncompressed form of the image: the image itself when it is
    // not compressed, else its cached RGBA8888 (L8 for Bit1) copy, made on the
    // first call and kept by the image. Compressed data too short for the image's
    // size, or PVRTC data of a size the decoder cannot handle, leaves the copy
    // blank. The image comes as a counted pointer because out may share it.
    static void GetDecompressed(RefCounterPtr<Image>& out, const RefCounterPtr<Image>& image);
    // The operation behind GetDecompressed.
    static void Decompress(RefCounterPtr<Image>& out, const RefCounterPtr<Image>& image);

private:
    size_t GetPixelOffset(int x, int y) const;
    // Writes the decoded pixels of a compressed image into its blank copy, when
    // its data suffices.
    void DecodeInto(Image& copy) const;
    void DecompressBit1(Image& target) const;

    int width_ = 0;
    int height_ = 0;
    PixelType pixelType_ = RGBA8888;
    ChannelOrder channelOrder_ = ChannelOrderByPixelType;
    std::vector<uint8_t> pixels_;
    std::string name_;
    RefCounterPtr<Image> decompressed_;
};

}  // namespace kol
