/*
 * Builds and reads back Direct3D 8 textures for the engine's images. The constructors split an
 * image into pieces, or make empty pieces of a size, and UploadAll creates one managed-pool device
 * texture per device-texture record, loading each through LoadSurface. LoadSurface writes
 * four-byte pixels straight into the locked surface, sends other uncompressed pixels through a
 * copy with red and blue swapped, and hands compressed blocks to D3DX in place. textures_ is
 * indexed by each piece's deviceTexture field and is released as a whole after a failed upload or
 * on destruction. Reading back locks level 0 of a managed surface in a listed format and swaps red
 * and blue into the engine's order.
 */
#include "engine/render/DXTexture.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "engine/core/base/Exception.h"
#include "engine/core/base/Log.h"
#include "engine/render/DXRenderer.h"
#include "engine/render/ImageOperations.h"
#include "host/d3d8/D3DX.h"

namespace kol::impl {

using namespace host::d3d8;

namespace {

bool IsPowerOfTwo(int value) {
    // Zero and negatives fail; 64 passes because 64 & 63 is 0, and 48 fails because 48 & 47 is 32.
    return value > 0 && (value & (value - 1)) == 0;
}

bool IsDXT(D3DFORMAT format) {
    return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

// The pixel type that reading a device texture back gives.
PixelType GetReadBackPixelType(D3DFORMAT format) {
    // A8R8G8B8 reaches the default and reads back as RGBA8888. Other formats also reach the
    // default, but IsReadableFormat turns them away before any read.
    switch (format) {
        case D3DFMT_R8G8B8:
            return RGB888;
        case D3DFMT_X8R8G8B8:
            return RGBX8888;
        case D3DFMT_R5G6B5:
            return RGB565;
        case D3DFMT_L8:
            return L8;
        case D3DFMT_A8L8:
            return LA88;
        default:
            return RGBA8888;
    }
}

// Formats whose texels are laid out as the read-back pixel type's pixels
// (red and blue apart); the others cannot be read back byte for byte.
bool IsReadableFormat(D3DFORMAT format) {
    return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 || format == D3DFMT_R8G8B8 ||
           format == D3DFMT_R5G6B5 || format == D3DFMT_L8 || format == D3DFMT_A8L8;
}

// Runs a device check; a failure is logged (by the exception) and answers false.
bool Succeeded(HRESULT result, const char* message) {
    try {
        CheckDXResult(result, message);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

// The extent of the image as a new image in the device's channel order: pixels
// outside the image are zero, so padded sides stay transparent.
RefCounterPtr<Image> CopyExtent(const Image& source, const IntRect& extent) {
    // The new image is extent-sized; inside is the extent clipped to the image, and it lands at
    // its offset in the copy. For example, extent -2..30 across a 28-pixel-wide image copies
    // columns 0..28 to x 2.
    auto copy = MakeRef<Image>(source.GetPixelType(), extent.Width(), extent.Height());
    const IntRect inside{std::max(extent.left, 0), std::max(extent.top, 0),
                         std::min(extent.right, source.GetWidth()),
                         std::min(extent.bottom, source.GetHeight())};
    if (inside.Width() > 0 && inside.Height() > 0) {
        CopyImageRect(inside, *copy, source, inside.left - extent.left, inside.top - extent.top);
    }
    const PixelType type = source.GetPixelType();
    // Only these types are swapped into the device's blue-first order; any other type is copied
    // with its order unchanged.
    const bool swappable = type == RGBA8888 || type == RGBX8888 || type == RGB888 || type == RGBA4444;
    if (swappable && source.GetChannelOrder() != ChannelOrderBGR) {
        SwapRedBlue({0, 0, extent.Width(), extent.Height()}, *copy);
    }
    return copy;
}

// Four-byte pixels in red-first order whose extent lies wholly inside the
// image: the common case of a decoded picture, which needs no padding.
bool IsFourByteRGBInside(const Image& image, const IntRect& extent) {
    const PixelType type = image.GetPixelType();
    return (type == RGBA8888 || type == RGBX8888) && image.GetChannelOrder() != ChannelOrderBGR &&
           extent.left >= 0 && extent.top >= 0 && extent.right <= image.GetWidth() &&
           extent.bottom <= image.GetHeight() && extent.Width() > 0 && extent.Height() > 0;
}

// Writes the extent straight into the locked surface, red and blue swapped on
// the way, instead of through a swapped copy of it: a large picture is then
// read once and no second image of its size is made.
HRESULT LoadFourByteRGB(IDirect3DSurface8& surface, const Image& image, const IntRect& extent) {
    // Only the extent's size is locked, from the surface's corner.
    const RECT destination{0, 0, extent.Width(), extent.Height()};
    D3DLOCKED_RECT locked;
    if (surface.LockRect(&locked, &destination, 0) != D3D_OK) {
        return D3DERR_INVALIDCALL;
    }
    for (int y = 0; y < extent.Height(); ++y) {
        const uint8_t* from = image.GetPixelAddress(extent.left, extent.top + y);
        auto* to =
            static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * static_cast<size_t>(locked.Pitch);
        for (int x = 0; x < extent.Width(); ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, from + 4 * x, 4);
            // Swaps bytes 0 and 2 of each little-endian pixel and keeps green and alpha: bytes 11
            // 22 33 44 read as 0x44332211, become 0x44112233 and are written as 33 22 11 44.
            pixel = (pixel & 0xFF00FF00u) | (pixel >> 16 & 0xFFu) | (pixel & 0xFFu) << 16;
            std::memcpy(to + 4 * x, &pixel, 4);
        }
    }
    surface.UnlockRect();
    return D3D_OK;
}

}  // namespace

D3DFORMAT GetDXTextureFormat(PixelType type, bool compressed) {
    // The compressed flag chooses DXT1 for colour without alpha and DXT3 for alpha or opaque
    // four-byte pixels, with A4L4 for LA88. RGBA4444 and L8 ignore the flag, and DXT data keeps
    // its own kind.
    switch (type) {
        case RGBX8888:
            return compressed ? D3DFMT_DXT3 : D3DFMT_X8R8G8B8;
        case RGBA4444:
            return D3DFMT_A4R4G4B4;
        case RGB888:
            return compressed ? D3DFMT_DXT1 : D3DFMT_R8G8B8;
        case RGB565:
            return compressed ? D3DFMT_DXT1 : D3DFMT_R5G6B5;
        case LA88:
            return compressed ? D3DFMT_A4L4 : D3DFMT_A8L8;
        case L8:
            return D3DFMT_L8;
        case DXT1:
            return D3DFMT_DXT1;
        case DXT3:
            return D3DFMT_DXT3;
        case DXT5:
            return D3DFMT_DXT5;
        default:
            return compressed ? D3DFMT_DXT3 : D3DFMT_A8R8G8B8;
    }
}

namespace {

HRESULT CreateDeviceTexture(IDirect3DDevice8& device, int width, int height, PixelType type, bool compressed,
                            IDirect3DTexture8** out) {
    // D3DX may adjust the size, levels and format to what the device accepts. For uncompressed
    // textures the requested size is put back, so only the format and levels adjustments are kept.
    // A failure leaves *out null for the caller.
    D3DFORMAT format = GetDXTextureFormat(type, compressed);
    auto adjustedWidth = static_cast<UINT>(width);
    auto adjustedHeight = static_cast<UINT>(height);
    UINT levels = 1;
    D3DXCheckTextureRequirements(&device, &adjustedWidth, &adjustedHeight, &levels, 0, &format,
                                 D3DPOOL_MANAGED);
    if (!compressed) {
        adjustedWidth = static_cast<UINT>(width);
        adjustedHeight = static_cast<UINT>(height);
    }
    const HRESULT result =
        device.CreateTexture(adjustedWidth, adjustedHeight, levels, 0, format, D3DPOOL_MANAGED, out);
    if (result < 0) {
        *out = nullptr;
    }
    return result;
}

}  // namespace

// Compressed textures use the stricter other-sides flag. The image is split within the limits
// before any device texture is made.
DXTexture::DXTexture(DXRenderer& renderer, int flags, const RefCounterPtr<Image>& image, int frameCount)
    : Texture(renderer.GetReference(), flags, image->GetPixelType()),
      renderer_(renderer),
      otherSidesAllowed_((flags & kTextureCompress) != 0 ? renderer.AreOtherSidesAllowed()
                                                         : renderer.AreOtherSidesAllowedWithConditions()) {
    SplitTextureFrames(GetPieces(), GetLimits(flags), image, frameCount);
    UploadAll(image->GetName());
}

DXTexture::DXTexture(DXRenderer& renderer, int flags, const RefCounterPtr<Image>& image, const IntRect& rect)
    : Texture(renderer.GetReference(), flags, image->GetPixelType()),
      renderer_(renderer),
      otherSidesAllowed_((flags & kTextureCompress) != 0 ? renderer.AreOtherSidesAllowed()
                                                         : renderer.AreOtherSidesAllowedWithConditions()) {
    BuildTexturePiece(image, rect, GetLimits(flags), GetPieces());
    UploadAll(image->GetName());
}

// Only the readable flag is kept. One device texture is made for the first record's extent and
// nothing is loaded into it.
DXTexture::DXTexture(DXRenderer& renderer, int flags, const IntSize& size, PixelType pixelType)
    : Texture(renderer.GetReference(), flags & kTextureReadable, pixelType),
      renderer_(renderer),
      otherSidesAllowed_(IsCompressedPixelType(pixelType) ? renderer.AreOtherSidesAllowed()
                                                          : renderer.AreOtherSidesAllowedWithConditions()) {
    MakeEmptyTexturePieces(GetPieces(), size, otherSidesAllowed_);
    const IntRect& extent = GetPieces().deviceTextures.front().extent;
    IDirect3DTexture8* texture = nullptr;
    CheckDXResult(CreateDeviceTexture(renderer_.GetDevice(), extent.Width(), extent.Height(), pixelType,
                                      IsCompressedPixelType(pixelType), &texture),
                  "Failed to create DX8 texture.");
    textures_.push_back(texture);
}

DXTexture::~DXTexture() {
    ReleaseTextures();
}

// textures_ is cleared, so a second call releases nothing twice.
void DXTexture::ReleaseTextures() {
    for (IDirect3DTexture8* texture : textures_) {
        texture->Release();
    }
    textures_.clear();
}

TextureLimits DXTexture::GetLimits(int flags) const {
    return {renderer_.GetGraphicFactory().GetMaxTextureSize(), otherSidesAllowed_, flags};
}

// Any piece that throws releases the textures made so far before rethrowing. CompleteConstruction
// runs only after every piece has loaded.
void DXTexture::UploadAll(const std::string& name) {
    try {
        for (const DeviceTextureRecord& record : GetPieces().deviceTextures) {
            Upload(record, name);
        }
    } catch (...) {
        ReleaseTextures();
        throw;
    }
    CompleteConstruction(name, MakeInfo());
}

void DXTexture::Upload(const DeviceTextureRecord& record, const std::string& name) {
    const int width = record.extent.Width();
    const int height = record.extent.Height();
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // For example, a 100x64 piece without other sides throws with "(100x64)" in the message before
    // any device texture is made.
    if (!otherSidesAllowed_ && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))) {
        ThrowException("Failed to create DX8 texture: " + name + ". It is not power of two (" + size + ").");
    }
    if (record.source->IsCompressed() && (width % 4 != 0 || height % 4 != 0)) {
        ThrowException("Failed to create compressed DX8 texture: " + name +
                       ". Its width or height is not divisible by 4 (" + size + ").");
    }
    RefCounterPtr<Image> image = record.source;
    const PixelType sourceType = image->GetPixelType();
    // This relies on the enum order: RGBA4444 and every type from PVRTC2RGB on are replaced by
    // their decompressed image before a format is chosen.
    if (sourceType == RGBA4444 || sourceType >= PVRTC2RGB) {
        GetDebugLog(LogSeverityInfo) << "Compressed textures are not supported by the hardware. "
                                        "Decompression route is used: "
                                     << name << ".";
        Image::GetDecompressed(image, record.source);
    }
    const PixelType type = image->GetPixelType();
    const bool compress = (GetFlags() & kTextureCompress) != 0;
    IDirect3DTexture8* texture = nullptr;
    CheckDXResult(CreateDeviceTexture(renderer_.GetDevice(), width, height, type, compress, &texture),
                  "Failed to create DX8 texture: " + name);
    // The texture goes into textures_ right after creation, so when a later step throws,
    // UploadAll's cleanup releases it. The surface is released before its load result is checked.
    textures_.push_back(texture);
    IDirect3DSurface8* surface = nullptr;
    CheckDXResult(texture->GetSurfaceLevel(0, &surface), "Failed to create DX8 texture: " + name);
    const HRESULT result = LoadSurface(*surface, *image, record.extent);
    surface->Release();
    CheckDXResult(result, "Failed to load image into the DX8 texture: " + name);
}

// Loads the extent of the image into the surface. Four-byte pixels inside the
// image go straight in; other uncompressed pixels go through a copy in the
// device's channel order; compressed blocks are read in place once the image
// is known to hold them all.
HRESULT DXTexture::LoadSurface(IDirect3DSurface8& surface, const Image& image, const IntRect& extent) {
    const PixelType type = image.GetPixelType();
    // The fast path is taken only when the surface really has the image's uncompressed format.
    // RGBA8888 with compression gets a DXT3 surface, so it goes through the copy, and D3DX
    // converts it.
    const D3DFORMAT format = GetDXTextureFormat(type, false);
    const RECT destination{0, 0, extent.Width(), extent.Height()};
    D3DSURFACE_DESC description;
    if (IsFourByteRGBInside(image, extent) && surface.GetDesc(&description) == D3D_OK &&
        description.Format == format) {
        return LoadFourByteRGB(surface, image, extent);
    }
    if (!image.IsCompressed()) {
        const RefCounterPtr<Image> copy = CopyExtent(image, extent);
        const auto pitch = static_cast<UINT>(copy->GetWidth() * copy->GetBytesPerPixel());
        return D3DXLoadSurfaceFromMemory(&surface, nullptr, &destination, copy->GetPixels(), format, pitch,
                                         nullptr, &destination, D3DX_DEFAULT, 0);
    }
    // Block counts round up: a 10x6 DXT1 image has 4x4 blocks of 8 bytes, so it spans 3x2 blocks,
    // needs 48 bytes and has a row pitch of 24. The extent must lie within the block-padded image
    // and the bytes must cover every block, or the call answers D3DERR_INVALIDCALL.
    const PixelBlockSize block = GetPixelTypeBlockSize(type);
    const int blockBytes = GetPixelTypeBlockBytes(type);
    const int blocksAcross = (image.GetWidth() + block.width - 1) / block.width;
    const int blocksDown = (image.GetHeight() + block.height - 1) / block.height;
    const bool inside = extent.left >= 0 && extent.top >= 0 && extent.right <= blocksAcross * block.width &&
                        extent.bottom <= blocksDown * block.height;
    const auto needed =
        static_cast<size_t>(blocksAcross) * static_cast<size_t>(blocksDown) * static_cast<size_t>(blockBytes);
    if (!inside || image.GetPixelBytes().size() < needed) {
        return D3DERR_INVALIDCALL;
    }
    const RECT source{extent.left, extent.top, extent.right, extent.bottom};
    return D3DXLoadSurfaceFromMemory(&surface, nullptr, &destination, image.GetPixelBytes().data(), format,
                                     static_cast<UINT>(blocksAcross * blockBytes), nullptr, &source,
                                     D3DX_DEFAULT, 0);
}

TextureInfo DXTexture::MakeInfo() const {
    // Memory adds up the level-0 sizes. compressed and deviceBytesPerTexel come from the last
    // texture that was read, and textures whose description fails are skipped. A 256x256 X8R8G8B8
    // level of 262144 bytes gives 4 bytes per texel.
    TextureInfo info;
    info.sourceBytesPerPixel = GetSourceBytesPerPixel(GetSourcePixelType());
    for (IDirect3DTexture8* texture : textures_) {
        D3DSURFACE_DESC description;
        if (texture->GetLevelDesc(0, &description) < 0) {
            continue;
        }
        info.memorySize += static_cast<int>(description.Size);
        info.deviceTextureSizes.push_back(
            {static_cast<int>(description.Width), static_cast<int>(description.Height)});
        info.compressed = IsDXT(description.Format);
        info.deviceBytesPerTexel =
            info.compressed ? 0 : static_cast<int>(description.Size / description.Width / description.Height);
    }
    return info;
}

IDirect3DTexture8* DXTexture::GetPieceTexture(int piece) const {
    // An out-of-range piece, or a device index past textures_, gives null.
    if (piece < 0 || piece >= GetPieceCount()) {
        return nullptr;
    }
    const auto index = static_cast<size_t>(GetPieces().pieces[static_cast<size_t>(piece)].deviceTexture);
    return index < textures_.size() ? textures_[index] : nullptr;
}

IDirect3DTexture8* DXTexture::GetDeviceTexture(const Texture& texture, int piece) {
    // Null for textures of other back ends.
    const auto* dx = dynamic_cast<const DXTexture*>(&texture);
    return dx != nullptr ? dx->GetPieceTexture(piece) : nullptr;
}

bool DXTexture::GetDevicePixelType(PixelType& type) const {
    D3DSURFACE_DESC description;
    // Only the first device texture's format decides the type.
    if (textures_.empty() || !Succeeded(textures_.front()->GetLevelDesc(0, &description),
                                        "DXTexture::GetTextureImage, pSourceSurface->GetDesc.")) {
        return false;
    }
    type = GetReadBackPixelType(description.Format);
    return true;
}

bool DXTexture::WriteDevicePixels(int deviceTexture, int x, int y, const Image& image) {
    IDirect3DTexture8* texture = textures_[static_cast<size_t>(deviceTexture)];
    D3DSURFACE_DESC description;
    // Compressed images are rejected, and so are surfaces whose format is not the image's own
    // uncompressed format. The pixels are moved into blue-first order, then copied row by row,
    // using the image's row bytes and the surface's pitch.
    if (image.IsCompressed() || texture->GetLevelDesc(0, &description) < 0 ||
        description.Format != GetDXTextureFormat(image.GetPixelType(), false)) {
        return false;
    }
    RefCounterPtr<Image> scratch;
    const Image& pixels = InChannelOrder(image, ChannelOrderBGR, scratch);
    const RECT rect{x, y, x + pixels.GetWidth(), y + pixels.GetHeight()};
    D3DLOCKED_RECT locked;
    if (texture->LockRect(0, &locked, &rect, D3DLOCK_DISCARD) < 0) {
        return false;
    }
    const auto rowBytes = static_cast<size_t>(pixels.GetWidth() * pixels.GetBytesPerPixel());
    for (int row = 0; row < pixels.GetHeight(); ++row) {
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(row) * locked.Pitch,
                    pixels.GetPixels() + static_cast<size_t>(row) * rowBytes, rowBytes);
    }
    texture->UnlockRect(0);
    return true;
}

bool DXTexture::ReadDevicePixels(int deviceTexture, const IntRect& rect, RefCounterPtr<Image>& out) {
    IDirect3DTexture8* texture = textures_[static_cast<size_t>(deviceTexture)];
    IDirect3DSurface8* surface = nullptr;
    if (!Succeeded(texture->GetSurfaceLevel(0, &surface),
                   "DXTexture::GetTextureImage, pSource->GetSurfaceLevel.")) {
        return false;
    }
    // The surface is released whether or not the read succeeds.
    const bool read = ReadSurface(*surface, rect, out);
    surface->Release();
    return read;
}

bool DXTexture::ReadSurface(IDirect3DSurface8& surface, const IntRect& rect, RefCounterPtr<Image>& out) {
    D3DSURFACE_DESC description;
    // The checks run in order and only the first failure is logged: no description, a pool other
    // than managed, or a format that cannot be read byte for byte.
    if (!Succeeded(surface.GetDesc(&description), "DXTexture::GetTextureImage, pSourceSurface->GetDesc.") ||
        !Succeeded(description.Pool == D3DPOOL_MANAGED ? D3D_OK : D3DERR_INVALIDCALL,
                   "DXTexture::GetTextureImage, Pool is not D3DPOOL_MANAGED.") ||
        !Succeeded(IsReadableFormat(description.Format) ? D3D_OK : D3DERR_WRONGTEXTUREFORMAT,
                   "DXTexture::GetTextureImage, the format cannot be read back.")) {
        return false;
    }
    const RECT area{rect.left, rect.top, rect.right, rect.bottom};
    D3DLOCKED_RECT locked;
    if (!Succeeded(surface.LockRect(&locked, &area, D3DLOCK_READONLY),
                   "DXTexture::GetTextureImage, pSourceSurface->LockRect.")) {
        return false;
    }
    auto image = MakeRef<Image>(GetReadBackPixelType(description.Format), rect.Width(), rect.Height());
    const auto rowBytes = static_cast<size_t>(image->GetWidth() * image->GetBytesPerPixel());
    for (int row = 0; row < image->GetHeight(); ++row) {
        std::memcpy(image->GetPixels() + static_cast<size_t>(row) * rowBytes,
                    static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(row) * locked.Pitch,
                    rowBytes);
    }
    surface.UnlockRect();
    // The copied rows are in the device's blue-first order; the swap and the channel-order mark
    // return them in the engine's red-first order.
    SwapRedBlue({0, 0, image->GetWidth(), image->GetHeight()}, *image);
    image->SetChannelOrder(ChannelOrderRGB);
    out = image;
    return true;
}

}  // namespace kol::impl
