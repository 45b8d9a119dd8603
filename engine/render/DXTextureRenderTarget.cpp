/*
 * Keeps a texture in the back buffer's format and fills it from the back buffer at each present.
 * MakeTexture reads the back buffer's format, maps it to a pixel type and builds a new texture
 * only when none exists yet or the type has changed. CopyBackBuffer then copies a rectangle the
 * size of the texture's first piece from the back buffer's top-left corner. Present clears
 * hasContent_ before both steps, so if either one throws, the target stays marked as having no
 * content.
 */
#include "engine/render/DXTextureRenderTarget.h"

#include "engine/core/base/Exception.h"
#include "engine/render/DXRenderer.h"

namespace kol::impl {

using namespace host::d3d8;

namespace {

// Formats not listed here fall back to RGBX8888, so a back buffer in D3DFMT_X8R8G8B8, for example,
// yields RGBX8888.
PixelType GetTargetPixelType(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_R8G8B8:
            return RGB888;
        case D3DFMT_A8R8G8B8:
            return RGBA8888;
        case D3DFMT_R5G6B5:
            return RGB565;
        case D3DFMT_L8:
            return L8;
        case D3DFMT_A8L8:
            return LA88;
        case D3DFMT_DXT1:
            return DXT1;
        case D3DFMT_DXT3:
            return DXT3;
        case D3DFMT_DXT5:
            return DXT5;
        default:
            return RGBX8888;
    }
}

// The back buffer, which the caller releases.
IDirect3DSurface8* GetBackBuffer(IDirect3DDevice8& device) {
    IDirect3DSurface8* back = nullptr;
    CheckDXResult(device.GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back), "Cannot get back buffer.");
    return back;
}

}  // namespace

DXTextureRenderTarget::DXTextureRenderTarget(const IntSize& size, DXRenderer& renderer, bool readable)
    : renderer_(renderer), readable_(readable), size_(size) {
    MakeTexture();
}

// A texture in the back buffer's format, made again when that format changes.
void DXTextureRenderTarget::MakeTexture() {
    IDirect3DSurface8* back = GetBackBuffer(renderer_.GetDevice());
    D3DSURFACE_DESC description;
    const HRESULT result = back->GetDesc(&description);
    // The back buffer is released before the result is checked, so the reference is dropped even
    // when GetDesc fails.
    back->Release();
    CheckDXResult(result, "Cannot get back buffer surface description.");
    const PixelType type = GetTargetPixelType(description.Format);
    // On the call from the constructor texture_ is still empty, so a texture is always made there;
    // later calls rebuild it only on a format change.
    if (texture_ && type == pixelType_) {
        return;
    }
    texture_ = MakeRef<DXTexture>(renderer_, readable_ ? kTextureReadable : 0, size_, type);
    pixelType_ = type;
}

void DXTextureRenderTarget::Present() {
    hasContent_ = false;
    try {
        MakeTexture();
        CopyBackBuffer();
        hasContent_ = true;
    } catch (const Exception&) {
        // Logged when raised; the target stays without content.
    }
}

void DXTextureRenderTarget::CopyBackBuffer() {
    IDirect3DDevice8& device = renderer_.GetDevice();
    IDirect3DSurface8* back = GetBackBuffer(device);
    IDirect3DSurface8* surface = nullptr;
    HRESULT result = texture_->GetPieceTexture(0)->GetSurfaceLevel(0, &surface);
    if (result < 0) {
        // The back buffer is released before the failure is reported, so it is not leaked when the
        // texture's surface cannot be had.
        back->Release();
        CheckDXResult(result, "Cannot get texture surface.");
    }
    const IntSize size = texture_->GetPieceSize(0);
    // Only the piece's area is copied, starting at the back buffer's origin; a back buffer larger
    // than the piece contributes just its top-left part.
    const RECT rect{0, 0, size.width, size.height};
    result = device.CopyRects(back, &rect, 1, surface, nullptr);
    // Both surfaces are released before the copy's result is checked, so neither leaks when
    // CopyRects fails.
    surface->Release();
    back->Release();
    CheckDXResult(result, "Cannot copy back buffer to texture.");
}

}  // namespace kol::impl
