/*
 * Implements what both back ends share for a texture: the piece table, the renderer's account and
 * the range checks in front of the device reads and writes. A back end fills the pieces through
 * GetPieces, uploads them, then calls CompleteConstruction. The destructor takes the texture out
 * of the account only if that call happened.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/render/ImageOperations.h"
#include "engine/render/Renderer.h"

namespace kol {

int GetSourceBytesPerPixel(PixelType type) {
    return IsCompressedPixelType(type) ? 0 : GetBytesPerPixel(type);
}

Texture::Texture(const RefCounterPtr<Renderer>& renderer, int flags, PixelType pixelType)
    : renderer_(renderer), flags_(flags), pixelType_(pixelType) {}

Texture::~Texture() {
    // Only CompleteConstruction sets registered_, so a texture destroyed before that call is not
    // removed from an account it never entered.
    if (registered_) {
        renderer_->UnregisterTexture(*this);
    }
}

void Texture::CompleteConstruction(const std::string& name, const TextureInfo& info) {
    // The device textures already hold the pixels by this point, so the source images can go.
    ReleaseTextureSources(pieces_);
    name_ = name;
    info_ = info;
    renderer_->RegisterTexture(*this);
    registered_ = true;
}

const TexturePiece* Texture::FindPiece(int piece) const {
    // The range is checked on the int before the size_t cast, so a negative index cannot become a
    // huge one.
    if (piece < 0 || piece >= GetPieceCount()) {
        return nullptr;
    }
    return &pieces_.pieces[static_cast<size_t>(piece)];
}

IntSize Texture::GetPieceSize(int piece) const {
    const TexturePiece* found = FindPiece(piece);
    return found == nullptr ? IntSize{} : IntSize{found->area.Width(), found->area.Height()};
}

IntRect Texture::GetPieceTexCoords(int piece) const {
    const TexturePiece* found = FindPiece(piece);
    return found == nullptr ? IntRect{} : found->frameRect;
}

IntSize Texture::GetPieceTextureSize(int piece) const {
    return GetPieceGeometry(piece).textureSize;
}

TexturePieceGeometry Texture::GetPieceGeometry(int piece) const {
    const TexturePiece* found = FindPiece(piece);
    if (found == nullptr) {
        return {};
    }
    // extent is the device texture's rectangle, so its size is the divisor for u and v.
    const IntRect& extent = pieces_.deviceTextures[static_cast<size_t>(found->deviceTexture)].extent;
    return {found->frameRect, {found->area.Width(), found->area.Height()}, {extent.Width(), extent.Height()}};
}

bool Texture::GetPixelType(PixelType& type) const {
    type = pixelType_;
    return true;
}

bool Texture::Update(int piece, const Image& image, int x, int y) {
    const TexturePiece* found = FindPiece(piece);
    // No pixel conversion happens here; the image must already be in the source type.
    if (found == nullptr || image.GetPixelType() != pixelType_ || x < 0 || y < 0) {
        return false;
    }
    const IntRect& area = found->area;
    // In 64 bits, so that a point near the int limit cannot wrap into the area.
    if (int64_t{x} + image.GetWidth() > area.Width() || int64_t{y} + image.GetHeight() > area.Height()) {
        return false;
    }
    return WriteDevicePixels(found->deviceTexture, area.left + x, area.top + y, image);
}

bool Texture::GetTextureImage(int piece, RefCounterPtr<Image>& out, const IntRect& rect) {
    const TexturePiece* found = FindPiece(piece);
    if (found == nullptr) {
        return false;
    }
    const IntRect& area = found->area;
    IntRect wanted = rect == IntRect{} ? IntRect{0, 0, area.Width(), area.Height()} : rect;
    // This clips to the area and moves into device coordinates. For example, rect (-5, 0, 100, 20)
    // on a 64 x 32 area at the origin becomes (0, 0, 64, 20).
    wanted = {std::max(wanted.left, 0) + area.left, std::max(wanted.top, 0) + area.top,
              std::min(wanted.right, area.Width()) + area.left,
              std::min(wanted.bottom, area.Height()) + area.top};
    // A rectangle wholly outside the area clips to zero or inverted sides and is refused here.
    if (wanted.Width() <= 0 || wanted.Height() <= 0) {
        return false;
    }
    return ReadDevicePixels(found->deviceTexture, wanted, out);
}

const Image& Texture::InChannelOrder(const Image& image, ChannelOrder order, RefCounterPtr<Image>& scratch) {
    const PixelType type = image.GetPixelType();
    // Only these four types have red and blue channels to exchange; every other type is returned
    // as it is.
    const bool swappable = type == RGBA8888 || type == RGBX8888 || type == RGB888 || type == RGBA4444;
    if (!swappable || image.GetChannelOrder() == order) {
        return image;
    }
    const IntRect whole{0, 0, image.GetWidth(), image.GetHeight()};
    // The returned reference points into scratch, so it stays valid only while the caller keeps
    // scratch.
    CopyImageRegion(whole, image, scratch);
    SwapRedBlue(whole, *scratch);
    // The copy carries the target order and the source's name, so it stands in for the original in
    // the device's order.
    scratch->SetChannelOrder(order);
    scratch->SetName(image.GetName());
    return *scratch;
}

}  // namespace kol
