/*
 * Decides on each Activate whether the game draws straight into the back buffer or into a middle
 * render-target texture. When the back buffer matches the video mode's size, drawing goes to the
 * back buffer. Otherwise a texture of the mode's size and a quad in the back buffer's pixel space
 * are made, and the device is pointed at that texture. At Present, when both exist, the texture is
 * drawn onto the back buffer through the quad and the device presents. A failed setup is only
 * recorded, and the next Present turns it into a call to the renderer's DisableMiddleBuffer. On
 * device loss both objects are released.
 */
#include "engine/render/DXWindowRenderTarget.h"

#include <cstring>

#include "engine/platform/VideoMode.h"
#include "engine/render/DXRenderer.h"
#include "host/d3d8/D3DX.h"

namespace kol::impl {

using namespace host::d3d8;

namespace {

// Field order must match kQuadFormat: a position followed by one pair of texture coordinates.
struct QuadVertex {
    float x, y, z, u, v;
};
constexpr DWORD kQuadFormat = D3DFVF_XYZ | D3DFVF_TEX1;

// Nulls the slot after releasing, so a second call, such as the destructor after OnDeviceLost,
// does nothing.
template <class T>
void ReleaseInterface(T*& slot) {
    if (slot != nullptr) {
        slot->Release();
        slot = nullptr;
    }
}

}  // namespace

DXWindowRenderTarget::DXWindowRenderTarget(DXRenderer& renderer)
    : renderer_(renderer), deviceSubscription_(renderer.GetDeviceEvents(), this) {}

DXWindowRenderTarget::~DXWindowRenderTarget() {
    ReleaseMiddleBuffer();
}

IntSize DXWindowRenderTarget::GetSize() const {
    const VideoMode mode = renderer_.GetWindow().GetVideoMode();
    return {mode.width, mode.height};
}

void DXWindowRenderTarget::Activate(const VideoMode& mode, const D3DPRESENT_PARAMETERS& /*parameters*/) {
    // The failure is only stored here; Present acts on it.
    failed_ = !SetUpMiddleBuffer(mode);
}

void DXWindowRenderTarget::Deactivate() {
    UseBackBuffer();
    failed_ = false;
}

void DXWindowRenderTarget::UseBackBuffer(D3DSURFACE_DESC* description) {
    IDirect3DDevice8& device = renderer_.GetDevice();
    IDirect3DSurface8* back = nullptr;
    // If the back buffer cannot be had, neither the render target nor the description is touched.
    if (device.GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back) < 0) {
        return;
    }
    device.SetRenderTarget(back, nullptr);
    if (description != nullptr) {
        back->GetDesc(description);
    }
    back->Release();
}

bool DXWindowRenderTarget::SetUpMiddleBuffer(const VideoMode& mode) {
    D3DSURFACE_DESC back;
    UseBackBuffer(&back);
    // For example, a 1920x1080 back buffer with a 1920x1080 mode needs no middle buffer, and any
    // old one is released.
    if (static_cast<int>(back.Width) == mode.width && static_cast<int>(back.Height) == mode.height) {
        ReleaseMiddleBuffer();
        return true;
    }
    IDirect3DDevice8& device = renderer_.GetDevice();
    if (middleTexture_ != nullptr) {
        D3DSURFACE_DESC level;
        middleTexture_->GetLevelDesc(0, &level);
        // An existing texture is kept only while its size matches the mode and its format matches
        // the back buffer. ReleaseMiddleBuffer also drops the quad, so the quad is rebuilt for the
        // new placement.
        if (static_cast<int>(level.Width) != mode.width || static_cast<int>(level.Height) != mode.height ||
            level.Format != back.Format) {
            ReleaseMiddleBuffer();
        }
    }
    // Render-target textures are created in D3DPOOL_DEFAULT, which is why OnDeviceLost has to
    // release this one.
    if (middleTexture_ == nullptr &&
        device.CreateTexture(static_cast<UINT>(mode.width), static_cast<UINT>(mode.height), 1,
                             D3DUSAGE_RENDERTARGET, back.Format, D3DPOOL_DEFAULT, &middleTexture_) < 0) {
        middleTexture_ = nullptr;
        return false;
    }
    // The quad covers the rectangle that PlaceModePicture returns for the mode within the back
    // buffer; it is built only when none exists.
    if (quad_ == nullptr &&
        !CreateQuad(PlaceModePicture({mode.width, mode.height},
                                     {static_cast<int>(back.Width), static_cast<int>(back.Height)}))) {
        ReleaseMiddleBuffer();
        return false;
    }
    IDirect3DSurface8* surface = nullptr;
    // On success the device draws into the texture's top level, and only this local surface
    // reference is released.
    if (middleTexture_->GetSurfaceLevel(0, &surface) < 0 || device.SetRenderTarget(surface, nullptr) < 0) {
        if (surface != nullptr) {
            surface->Release();
        }
        ReleaseMiddleBuffer();
        return false;
    }
    surface->Release();
    return true;
}

// Two triangles over the picture's place in the back buffer, shifted by half a
// pixel onto the pixel centres.
bool DXWindowRenderTarget::CreateQuad(const IntRect& picture) {
    if (renderer_.GetDevice().CreateVertexBuffer(4 * sizeof(QuadVertex), 0, kQuadFormat, D3DPOOL_MANAGED,
                                                 &quad_) < 0) {
        quad_ = nullptr;
        return false;
    }
    // For example, a picture starting at x = 240 gives a left edge of 239.5.
    const float left = static_cast<float>(picture.left) - 0.5f;
    const float top = static_cast<float>(picture.top) - 0.5f;
    const float right = static_cast<float>(picture.right) - 0.5f;
    const float bottom = static_cast<float>(picture.bottom) - 0.5f;
    // The vertices are in strip order: bottom-left, bottom-right, top-left, top-right. v is 1 at
    // the bottom because the projection in DrawMiddleBuffer puts y = 0 at the top.
    const QuadVertex vertices[4] = {
        {left, bottom, 0, 0, 1}, {right, bottom, 0, 1, 1}, {left, top, 0, 0, 0}, {right, top, 0, 1, 0}};
    // Set whenever the picture does not start at the back buffer's origin, so Present knows to
    // clear the uncovered bars.
    barred_ = picture.left > 0 || picture.top > 0;
    BYTE* data = nullptr;
    if (quad_->Lock(0, 0, &data, D3DLOCK_DISCARD) >= 0) {
        std::memcpy(data, vertices, sizeof vertices);
        quad_->Unlock();
    }
    return true;
}

void DXWindowRenderTarget::ReleaseMiddleBuffer() {
    ReleaseInterface(middleTexture_);
    ReleaseInterface(quad_);
}

void DXWindowRenderTarget::Present() {
    // A failed setup is handled once: the renderer is asked to disable the middle buffer and this
    // frame is not presented.
    if (failed_) {
        renderer_.DisableMiddleBuffer();
        failed_ = false;
        return;
    }
    // Without a middle buffer the game drew straight into the back buffer, so presenting is
    // enough.
    if (middleTexture_ != nullptr && quad_ != nullptr) {
        DrawMiddleBuffer();
    }
    renderer_.GetDevice().Present(nullptr, nullptr, host::win::kNoWindow, nullptr);
}

void DXWindowRenderTarget::DrawMiddleBuffer() {
    IDirect3DDevice8& device = renderer_.GetDevice();
    device.BeginScene();
    D3DSURFACE_DESC back;
    // Switches drawing to the back buffer and sizes the viewport to cover all of it for the
    // stretch.
    UseBackBuffer(&back);
    D3DVIEWPORT8 viewport;
    viewport.Width = back.Width;
    viewport.Height = back.Height;
    device.SetViewport(&viewport);
    if (barred_) {
        // Clears to opaque black so the bars do not show stale pixels.
        device.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    }
    D3DMATRIX matrix;
    // With top = 0 and bottom = height, y grows downward and units are pixels, matching the quad's
    // coordinates.
    D3DXMatrixOrthoOffCenterLH(&matrix, 0, static_cast<float>(back.Width), static_cast<float>(back.Height), 0,
                               -1, 1);
    device.SetTransform(D3DTS_PROJECTION, &matrix);
    D3DXMatrixIdentity(&matrix);
    device.SetTransform(D3DTS_VIEW, &matrix);
    device.SetStreamSource(0, quad_, sizeof(QuadVertex));
    device.SetVertexShader(kQuadFormat);
    device.SetTexture(0, middleTexture_);
    // These states copy the texture as it is: no blending, linear filtering for the stretch,
    // clamping so edges do not wrap, and stage 0 outputting the texture colour with stages 1 and 2
    // disabled.
    device.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device.SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device.SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device.SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    device.SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    for (DWORD stage = 1; stage <= 2; ++stage) {
        device.SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        device.SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    device.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    // The texture is unbound before it becomes the render target again for the next frame.
    device.SetTexture(0, nullptr);
    IDirect3DSurface8* surface = nullptr;
    if (middleTexture_->GetSurfaceLevel(0, &surface) >= 0) {
        device.SetRenderTarget(surface, nullptr);
        surface->Release();
    }
    // Restores the renderer's own projection and viewport, which the stretch overwrote.
    renderer_.ApplyProjectionMatrix();
    renderer_.ApplyViewport();
    device.EndScene();
}

void DXWindowRenderTarget::OnDeviceLost(DXRenderer* /*renderer*/) {
    // The default-pool texture has to go before the device can be reset; both objects are rebuilt
    // at the next Activate.
    ReleaseMiddleBuffer();
    UseBackBuffer();
}

}  // namespace kol::impl
