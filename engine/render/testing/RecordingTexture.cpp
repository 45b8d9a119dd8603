/*
 * Implements a texture whose device textures are Images in memory. Each constructor splits its
 * source, or an empty size, into pieces under the device's limits. CreateDeviceTextures then
 * copies each piece's extent into a device image in the device's channel order and totals the
 * memory size. WriteDevicePixels and ReadDevicePixels move pixels in and out, converting the
 * channel order, and writes are logged as uploads.
 */
#include "engine/render/testing/RecordingTexture.h"

#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/render/ImageOperations.h"
#include "engine/render/testing/RecordingRenderer.h"

namespace kol::testing {
namespace {

// Only these four types have their red and blue swapped on upload or read-back; all other types
// keep their byte order.
bool HasSwappableChannels(PixelType type) {
    return type == RGBA8888 || type == RGBX8888 || type == RGB888 || type == RGBA4444;
}

// The inverse of SwapRedBlue: for RGBA4444 its nibble rotation runs the other way.
void SwapRedBlueBack(Image& image) {
    const IntRect whole{0, 0, image.GetWidth(), image.GetHeight()};
    if (image.GetPixelType() != RGBA4444) {
        SwapRedBlue(whole, image);
        return;
    }
    // Each 16-bit pixel, low byte first, is rotated left by 4 bits: 0x1234 becomes 0x2341. A
    // trailing odd byte is skipped.
    for (size_t i = 0; i + 1 < image.GetPixelBytes().size(); i += 2) {
        uint8_t* pixel = image.GetPixelBytes().data() + i;
        const auto v = static_cast<uint16_t>(pixel[0] | pixel[1] << 8);
        const auto back = static_cast<uint16_t>((v << 4 | v >> 12) & 0xFFFF);
        pixel[0] = static_cast<uint8_t>(back);
        pixel[1] = static_cast<uint8_t>(back >> 8);
    }
}

// Compressed sizes round up to whole blocks: with 4 by 4 blocks, a 5 by 3 extent takes 2 by 1
// blocks.
int GetDeviceBytes(PixelType type, const IntRect& extent) {
    if (!IsCompressedPixelType(type)) {
        return extent.Width() * extent.Height() * GetBytesPerPixel(type);
    }
    const PixelBlockSize block = GetPixelTypeBlockSize(type);
    const int blocksAcross = (extent.Width() + block.width - 1) / block.width;
    const int blocksDown = (extent.Height() + block.height - 1) / block.height;
    return blocksAcross * blocksDown * GetPixelTypeBlockBytes(type);
}

}  // namespace

RecordingTexture::RecordingTexture(RecordingRenderer& renderer, int flags, const RefCounterPtr<Image>& image,
                                   int frameCount)
    : Texture(renderer.GetReference(), flags, image->GetPixelType()),
      deviceOrder_(renderer.GetDevice().textureChannelOrder),
      maxTextureSize_(renderer.GetDevice().maxTextureSize) {
    SplitTextureFrames(GetPieces(), GetLimits(flags), image, frameCount);
    CreateDeviceTextures(image->GetName());
}

RecordingTexture::RecordingTexture(RecordingRenderer& renderer, int flags, const RefCounterPtr<Image>& image,
                                   const IntRect& rect)
    : Texture(renderer.GetReference(), flags, image->GetPixelType()),
      deviceOrder_(renderer.GetDevice().textureChannelOrder),
      maxTextureSize_(renderer.GetDevice().maxTextureSize) {
    BuildTexturePiece(image, rect, GetLimits(flags), GetPieces());
    CreateDeviceTextures(image->GetName());
}

RecordingTexture::RecordingTexture(RecordingRenderer& renderer, int flags, const IntSize& size,
                                   PixelType pixelType)
    : Texture(renderer.GetReference(), flags & kTextureReadable, pixelType),
      deviceOrder_(renderer.GetDevice().textureChannelOrder),
      maxTextureSize_(renderer.GetDevice().maxTextureSize) {
    MakeEmptyTexturePieces(GetPieces(), size, renderer.GetDevice().nonPowerOfTwoAllowed);
    CreateDeviceTextures("");
}

TextureLimits RecordingTexture::GetLimits(int flags) const {
    // The cast holds because each constructor passes a RecordingRenderer's reference to Texture.
    const RecordingDevice& device = static_cast<RecordingRenderer&>(GetRenderer()).GetDevice();
    return {device.maxTextureSize, device.nonPowerOfTwoAllowed, flags};
}

// Copies each record's extent of its source into a device image, as a device
// upload would; a texture without source starts zeroed.
void RecordingTexture::CreateDeviceTextures(const std::string& name) {
    TextureInfo info;
    const PixelType type = GetSourcePixelType();
    for (const DeviceTextureRecord& record : GetPieces().deviceTextures) {
        const IntRect& extent = record.extent;
        // The size check runs before that record's image is added, but images of earlier records
        // stay in deviceImages_ when it throws.
        if (extent.Width() > maxTextureSize_ || extent.Height() > maxTextureSize_) {
            std::ostringstream message;
            message << "Texture is larger than the device allows: " << extent.Width() << "x"
                    << extent.Height() << ".";
            ThrowException(message);
        }
        RefCounterPtr<Image> device;
        if (record.source) {
            CopyImageRegion(extent, *record.source, device);
            // Red and blue are swapped only when the source's order differs from the device's.
            if (HasSwappableChannels(type) && record.source->GetChannelOrder() != deviceOrder_) {
                SwapRedBlue({0, 0, extent.Width(), extent.Height()}, *device);
            }
        } else {
            device = MakeRef<Image>(type, extent.Width(), extent.Height());
        }
        // Every device image is tagged with the device order, including copied ones.
        device->SetChannelOrder(deviceOrder_);
        deviceImages_.push_back(device);
        info.deviceTextureSizes.push_back({extent.Width(), extent.Height()});
        info.memorySize += GetDeviceBytes(type, extent);
    }
    info.compressed = IsCompressedPixelType(type);
    // The device bytes per texel are set to the source's bytes per pixel.
    info.deviceBytesPerTexel = GetSourceBytesPerPixel(type);
    info.sourceBytesPerPixel = GetSourceBytesPerPixel(type);
    CompleteConstruction(name, info);
}

const Image& RecordingTexture::GetDeviceImage(int deviceTexture) const {
    // at() throws on a bad index; the write and read methods below index without a check.
    return *deviceImages_.at(static_cast<size_t>(deviceTexture));
}

IntRect RecordingTexture::GetDeviceExtent(int deviceTexture) const {
    return GetPieces().deviceTextures.at(static_cast<size_t>(deviceTexture)).extent;
}

bool RecordingTexture::WriteDevicePixels(int deviceTexture, int x, int y, const Image& image) {
    RefCounterPtr<Image> scratch;
    // pixels may refer to scratch, which holds any converted copy and must outlive it.
    const Image& pixels = InChannelOrder(image, deviceOrder_, scratch);
    Image& device = *deviceImages_[static_cast<size_t>(deviceTexture)];
    if (!CopyImageRect({0, 0, pixels.GetWidth(), pixels.GetHeight()}, device, pixels, x, y)) {
        // A failed copy logs no upload.
        return false;
    }
    // The logged rectangle has the incoming image's size, placed at x, y.
    uploads_.push_back({deviceTexture, {x, y, x + image.GetWidth(), y + image.GetHeight()}});
    return true;
}

bool RecordingTexture::ReadDevicePixels(int deviceTexture, const IntRect& rect, RefCounterPtr<Image>& out) {
    const Image& device = *deviceImages_[static_cast<size_t>(deviceTexture)];
    // Compressed device images cannot be read back.
    if (device.IsCompressed()) {
        return false;
    }
    RefCounterPtr<Image> copy;
    CopyImageRegion(rect, device, copy);
    // Pixels stored in another order are swapped back, and the copy is then tagged RGB.
    if (HasSwappableChannels(copy->GetPixelType()) && deviceOrder_ != ChannelOrderRGB) {
        SwapRedBlueBack(*copy);
    }
    copy->SetChannelOrder(ChannelOrderRGB);
    out = copy;
    return true;
}

}  // namespace kol::testing
