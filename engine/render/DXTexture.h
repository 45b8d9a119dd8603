#pragma once

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "host/d3d8/Resources.h"

namespace kol::impl {

class DXRenderer;

// The device format for a pixel type, without or with compression.
host::d3d8::D3DFORMAT GetDXTextureFormat(PixelType type, bool compressed);

// A texture in the device's managed pool, which keeps its textures through a
// device reset. Uploads convert the image into the device's format (and into
// DXT when kTextureCompress asks for it).
class DXTexture : public Texture {
public:
    DXTexture(DXRenderer& renderer, int flags, const RefCounterPtr<Image>& image, int frameCount);
    DXTexture(DXRenderer& renderer, int flags, const RefCounterPtr<Image>& image, const IntRect& rect);
    // An empty texture of one piece; of the flags only kTextureReadable counts.
    DXTexture(DXRenderer& renderer, int flags, const IntSize& size, PixelType pixelType);
    ~DXTexture() override;

    // The device texture that holds the piece, or none.
    static host::d3d8::IDirect3DTexture8* GetDeviceTexture(const Texture& texture, int piece);
    host::d3d8::IDirect3DTexture8* GetPieceTexture(int piece) const;
    // The pixel type a read-back gives for the first device texture's format.
    bool GetDevicePixelType(PixelType& type) const;

protected:
    bool WriteDevicePixels(int deviceTexture, int x, int y, const Image& image) override;
    bool ReadDevicePixels(int deviceTexture, const IntRect& rect, RefCounterPtr<Image>& out) override;

private:
    TextureLimits GetLimits(int flags) const;
    void UploadAll(const std::string& name);
    void Upload(const DeviceTextureRecord& record, const std::string& name);
    static host::d3d8::HRESULT LoadSurface(host::d3d8::IDirect3DSurface8& surface, const Image& image,
                                           const IntRect& extent);
    static bool ReadSurface(host::d3d8::IDirect3DSurface8& surface, const IntRect& rect,
                            RefCounterPtr<Image>& out);
    TextureInfo MakeInfo() const;
    void ReleaseTextures();

    DXRenderer& renderer_;
    bool otherSidesAllowed_;
    std::vector<host::d3d8::IDirect3DTexture8*> textures_;
};

}  // namespace kol::impl
