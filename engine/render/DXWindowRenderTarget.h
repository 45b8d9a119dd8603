#pragma once

#include "engine/core/base/EventSubscription.h"
#include "engine/render/DXRenderTarget.h"
#include "engine/render/RenderTarget.h"
#include "host/d3d8/Resources.h"

namespace kol::impl {

// The window as a render target. When the back buffer is larger than the game's
// video mode (full screen at the display's own mode), the game draws into the
// middle texture, which is stretched over the back buffer in the mode's shape at
// present, between black bars where the shapes differ.
class DXWindowRenderTarget : public RenderTarget, public DXRenderTarget, public DXRendererEventSink {
public:
    explicit DXWindowRenderTarget(DXRenderer& renderer);
    ~DXWindowRenderTarget() override;

    IntSize GetSize() const override;

    void Activate(const VideoMode& mode, const host::d3d8::D3DPRESENT_PARAMETERS& parameters) override;
    void Deactivate() override;
    void Present() override;

    void OnDeviceLost(DXRenderer* renderer) override;

    bool HasMiddleTexture() const { return middleTexture_ != nullptr; }
    host::d3d8::IDirect3DTexture8* GetMiddleTexture() const { return middleTexture_; }

private:
    bool SetUpMiddleBuffer(const VideoMode& mode);
    bool CreateQuad(const IntRect& picture);
    void ReleaseMiddleBuffer();
    void UseBackBuffer(host::d3d8::D3DSURFACE_DESC* description = nullptr);
    void DrawMiddleBuffer();

    DXRenderer& renderer_;
    host::d3d8::IDirect3DTexture8* middleTexture_ = nullptr;
    host::d3d8::IDirect3DVertexBuffer8* quad_ = nullptr;
    bool failed_ = false;
    // The quad leaves bars of the back buffer uncovered.
    bool barred_ = false;
    EventSubscription deviceSubscription_;
};

}  // namespace kol::impl
