/*
 * Turns a source image into the records a Texture uploads: one DeviceTextureRecord per device
 * texture, holding its source and padded extent, and one TexturePiece per frame, saying where its
 * pixels sit. GetTexturePieceExtent sizes each device texture, and BuildTexturePiece trims, pads
 * and records one rectangle. SplitTextureFrames calls BuildTexturePiece once per frame and numbers
 * the device textures. ReleaseTextureSources drops the images once they are uploaded.
 */
#include "engine/render/TexturePieces.h"

#include <algorithm>
#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Geometry.h"
#include "engine/render/ImageOperations.h"

namespace kol {
namespace {

int RoundUpToMultiple(int side, int multiple) {
    // For example, side 5 and multiple 4 give (5 + 3) / 4 * 4 = 8; a side that is already a
    // multiple stays unchanged.
    return (side + multiple - 1) / multiple * multiple;
}

int GetExtentSide(int side, const TextureLimits& limits) {
    if (!limits.nonPowerOfTwoAllowed) {
        side = RoundUpToPowerOfTwo(side);
    }
    // With non-power-of-two sides allowed, 37 becomes 38, or 40 with kTextureCompress.
    return RoundUpToMultiple(side, (limits.flags & kTextureCompress) != 0 ? 4 : 2);
}

IntRect Offset(const IntRect& rect, int dx, int dy) {
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

[[noreturn]] void ThrowCannotPad(const Image& image, const IntRect& extent) {
    std::ostringstream message;
    message << "Compressed texture cannot be divided in pieces or resized."
            << " Image name: " << image.GetName() << " Needed size: " << extent.Width() << "x"
            << extent.Height() << ".";
    ThrowException(message);
}

}  // namespace

IntRect GetTexturePieceExtent(const IntRect& area, const TextureLimits& limits) {
    return {area.left, area.top, area.left + GetExtentSide(area.Width(), limits),
            area.top + GetExtentSide(area.Height(), limits)};
}

void BuildTexturePiece(const RefCounterPtr<Image>& image, const IntRect& rect, const TextureLimits& limits,
                       TexturePieces& pieces) {
    RefCounterPtr<Image> source = image;
    IntRect requested = rect;
    // Without kTextureKeepWholeRect the area is the trimmed rectangle, so requested and area can
    // differ.
    IntRect area = (limits.flags & kTextureKeepWholeRect) != 0 ? rect : GetVisibleRect(*image, rect);
    IntRect extent = GetTexturePieceExtent(area, limits);
    // Padding is needed when the rounded-up extent passes the image's right or bottom edge. For
    // example, a 30-wide area at the image's right edge gets a 32-wide extent.
    if (extent.right > image->GetWidth() || extent.bottom > image->GetHeight()) {
        if (image->IsCompressed()) {
            ThrowCannotPad(*image, extent);
        }
        // The device texture reaches past the image: give it a zeroed image of its own.
        RefCounterPtr<Image> padded(new Image(image->GetPixelType(), extent.Width(), extent.Height()));
        padded->SetName(image->GetName());
        padded->SetChannelOrder(image->GetChannelOrder());
        CopyImageRect(area, *padded, *image, 0, 0);
        source = padded;
        // All three rectangles shift by the area's original corner so that the area starts at (0,
        // 0) in the padded copy. area moves last because the other two use its unshifted left and
        // top.
        requested = Offset(requested, -area.left, -area.top);
        extent = Offset(extent, -area.left, -area.top);
        area = Offset(area, -area.left, -area.top);
    }
    // The piece below keeps device texture 0; SplitTextureFrames sets the real index.
    pieces.deviceTextures.push_back({source, extent});
    pieces.pieces.push_back(
        {0, {0, 0, area.Width(), area.Height()}, Offset(requested, -area.left, -area.top)});
}

void SplitTextureFrames(TexturePieces& pieces, const TextureLimits& limits, const RefCounterPtr<Image>& image,
                        int frameCount) {
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    // A frameCount of 0 or less, or a width smaller than the count, gives frameWidth 0, which the
    // check below refuses.
    const int frameWidth = frameCount > 0 ? width / frameCount : 0;
    // Everything is checked before any piece is built, so a throw here leaves pieces unchanged.
    if (width == 0 || height == 0 || frameWidth == 0 || frameWidth > limits.maxTextureSize ||
        height > limits.maxTextureSize) {
        std::ostringstream message;
        message << "Sprite cannot be loaded to the texture memory."
                << " Image name: " << image->GetName() << " Frame Size: " << frameWidth << "x" << height
                << ", Frame Count: " << frameCount << ", Max Texture Size: " << limits.maxTextureSize << ".";
        ThrowException(message);
    }
    for (int x = 0; x < width; x += frameWidth) {
        // Each frame is built in a set of its own so that its device texture index can then be set
        // to its position in pieces.
        TexturePieces frame;
        BuildTexturePiece(image, {x, 0, x + std::min(frameWidth, width - x), height}, limits, frame);
        TexturePiece piece = frame.pieces.front();
        piece.deviceTexture = static_cast<int>(pieces.deviceTextures.size());
        pieces.deviceTextures.push_back(frame.deviceTextures.front());
        pieces.pieces.push_back(piece);
    }
}

// A width up to frameCount - 1 beyond the frames' sides still gives frames of
// at most the largest side.
ImageSizeLimit GetFramesImageLimit(int maxTextureSize, int frameCount) {
    // A count of 0 or less is treated as one frame. The product is taken in 64 bits so that a
    // large side times a large count cannot overflow int.
    const int64_t frames = std::max(frameCount, 1);
    // For example, side 2048 and 3 frames give 2048 * 3 + 2 = 6146. 6146 / 3 is 2048, while 6147 /
    // 3 would be 2049. The other limit is the side itself.
    return {int64_t{maxTextureSize} * frames + frames - 1, maxTextureSize};
}

void MakeEmptyTexturePieces(TexturePieces& pieces, const IntSize& size, bool nonPowerOfTwoAllowed) {
    const int width = nonPowerOfTwoAllowed ? size.width : RoundUpToPowerOfTwo(size.width);
    const int height = nonPowerOfTwoAllowed ? size.height : RoundUpToPowerOfTwo(size.height);
    // The null source means there is nothing to upload; the extent may be larger than the piece.
    pieces.deviceTextures.push_back({nullptr, {0, 0, width, height}});
    const IntRect whole{0, 0, size.width, size.height};
    // The index is that of the record just pushed, so pieces already present keep their indices.
    pieces.pieces.push_back({static_cast<int>(pieces.deviceTextures.size()) - 1, whole, whole});
}

void ReleaseTextureSources(TexturePieces& pieces) {
    for (DeviceTextureRecord& record : pieces.deviceTextures) {
        // Only the images are dropped; the extents stay, since they give the device texture sizes.
        record.source.Reset();
    }
}

}  // namespace kol
