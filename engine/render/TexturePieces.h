#pragma once

#include <string>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/render/Image.h"
#include "engine/render/ImageSizeLimit.h"

namespace kol {

// Texture flags (bits).
inline constexpr int kTextureCompress = 1;       // compressed or reduced device format; sides multiples of 4
inline constexpr int kTextureKeepWholeRect = 2;  // no trimming of fully transparent borders
inline constexpr int kTextureHitMask = 4;        // build a hit mask from the source image
inline constexpr int kTextureReadable = 8;       // the content stays readable

// What the device allows for one texture.
struct TextureLimits {
    int maxTextureSize = 0;
    bool nonPowerOfTwoAllowed = false;
    int flags = 0;
};

// One device texture: the rectangle of the source image it holds. Its width and
// height are the device texture's size. The source is kept only until the upload.
struct DeviceTextureRecord {
    RefCounterPtr<Image> source;
    IntRect extent;
};

// One piece of a texture: the area inside its device texture that holds the
// pixels (always starting at 0, 0) and the requested rectangle relative to the
// area's origin (negative left or top where a transparent border was trimmed).
struct TexturePiece {
    int deviceTexture = 0;
    IntRect area;
    IntRect frameRect;
};

struct TexturePieces {
    std::vector<DeviceTextureRecord> deviceTextures;
    std::vector<TexturePiece> pieces;
};

// The device texture rectangle for an area: sides rounded up to powers of two
// when the device demands them, then to even numbers (multiples of 4 with
// kTextureCompress).
IntRect GetTexturePieceExtent(const IntRect& area, const TextureLimits& limits);

// Appends the device texture and the piece for a rectangle of the image. The
// piece's device texture index is left for the caller to set. Throws when a
// compressed image would need padding.
void BuildTexturePiece(const RefCounterPtr<Image>& image, const IntRect& rect, const TextureLimits& limits,
                       TexturePieces& pieces);

// Cuts the image into frameCount frames side by side, one piece per frame; a
// width that is not a multiple of the count gives one narrower frame at the
// right. Throws when a frame cannot be a texture.
void SplitTextureFrames(TexturePieces& pieces, const TextureLimits& limits, const RefCounterPtr<Image>& image,
                        int frameCount);

// The largest picture that SplitTextureFrames cuts into frameCount frames for
// a device of that largest texture side, so that a larger one is refused
// before it is decoded.
ImageSizeLimit GetFramesImageLimit(int maxTextureSize, int frameCount);

// One device texture without content and one piece of the size; the device
// texture's sides are powers of two when the device demands them.
void MakeEmptyTexturePieces(TexturePieces& pieces, const IntSize& size, bool nonPowerOfTwoAllowed);

// Drops the source images once the device textures hold them.
void ReleaseTextureSources(TexturePieces& pieces);

}  // namespace kol
