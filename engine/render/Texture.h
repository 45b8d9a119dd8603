#pragma once

#include <string>
#include <vector>

#include "engine/core/base/Geometry.h"
#include "engine/core/base/RefCounter.h"
#include "engine/render/Image.h"
#include "engine/render/PixelType.h"
#include "engine/render/TexturePieces.h"

namespace kol {

class Renderer;

struct TextureInfo {
    int memorySize = 0;           // bytes, over all device textures
    int deviceBytesPerTexel = 0;  // 0 for compressed device formats
    bool compressed = false;
    std::vector<IntSize> deviceTextureSizes;
    int sourceBytesPerPixel = 0;  // 0 for the compressed pixel types
};

// Where one piece lies: its frame rectangle relative to its area's origin, the
// area's size and the size of the device texture that holds it.
struct TexturePieceGeometry {
    IntRect texCoords;
    IntSize area;
    IntSize textureSize;
};

// 4 for RGBA8888 and RGBX8888, 3 for RGB888, 2 for RGBA4444, RGB565 and LA88,
// 1 for L8, 0 for the compressed types.
int GetSourceBytesPerPixel(PixelType type);

// An image, a rectangle of one or a strip of frames of one, in graphics memory.
// A texture is made of pieces, each one rectangle of the source image in a
// device texture of its own. What both back ends share lives here; a back end
// creates, writes and reads its device textures.
//
// A back end's constructor fills the pieces (SplitTextureFrames and the like),
// creates one device texture per record, then calls CompleteConstruction. Its
// destructor frees the device textures; this base then takes the texture out of
// the renderer's account.
class Texture : public RefCounter {
public:
    ~Texture() override;

    int GetPieceCount() const { return static_cast<int>(pieces_.pieces.size()); }
    // The size of the piece's area; 0 x 0 for an index out of range.
    IntSize GetPieceSize(int piece) const;
    // The piece's frame rectangle relative to its area's origin.
    IntRect GetPieceTexCoords(int piece) const;
    // The size of the device texture that holds the piece: u = x / width, v = y / height.
    IntSize GetPieceTextureSize(int piece) const;
    // The three above in one look-up; all zeros for an index out of range.
    // A piece never changes once the texture is made.
    TexturePieceGeometry GetPieceGeometry(int piece) const;
    std::string GetName() const { return name_; }
    TextureInfo GetInfo() const { return info_; }
    int GetFlags() const { return flags_; }
    // Always true: the type of the source pixels.
    bool GetPixelType(PixelType& type) const;
    Renderer& GetRenderer() const { return *renderer_; }

    // Copies the image into the piece's area with its top-left corner at (x, y). False when the piece does
    // not exist, the pixel type differs, or the image does not lie inside the area; the device may refuse
    // more. The caller's image is never changed.
    bool Update(int piece, const Image& image, int x, int y);
    // Reads the rectangle (relative to the piece's area; all zeros: the whole
    // area; clipped to the area) back into a new image. False when the piece
    // does not exist, the rectangle is empty or the device cannot read it.
    bool GetTextureImage(int piece, RefCounterPtr<Image>& out, const IntRect& rect);

protected:
    Texture(const RefCounterPtr<Renderer>& renderer, int flags, PixelType pixelType);

    // Drops the source images, stores the name and the device's info record and
    // enters the texture into the renderer's account.
    void CompleteConstruction(const std::string& name, const TextureInfo& info);

    const TexturePieces& GetPieces() const { return pieces_; }
    TexturePieces& GetPieces() { return pieces_; }
    PixelType GetSourcePixelType() const { return pixelType_; }

    // The image's pixels in the device's channel order: the image itself when
    // it already has that order or has no colour channels to exchange, else a
    // copy in scratch with red and blue exchanged. The caller's image is never
    // swapped in place, since images may be shared and the RGBA4444 exchange is
    // not its own inverse.
    static const Image& InChannelOrder(const Image& image, ChannelOrder order, RefCounterPtr<Image>& scratch);

    // Writes the image into the device texture at (x, y); the range is checked.
    virtual bool WriteDevicePixels(int deviceTexture, int x, int y, const Image& image) = 0;
    // Reads the rectangle of the device texture into a new image of the source's channel order.
    virtual bool ReadDevicePixels(int deviceTexture, const IntRect& rect, RefCounterPtr<Image>& out) = 0;

private:
    const TexturePiece* FindPiece(int piece) const;

    RefCounterPtr<Renderer> renderer_;
    int flags_;
    PixelType pixelType_;
    TexturePieces pieces_;
    std::string name_;
    TextureInfo info_;
    bool registered_ = false;
};

}  // namespace kol
