#pragma once

#include "engine/render/DXRenderTarget.h"
#include "engine/render/DXTexture.h"
#include "engine/render/RenderTarget.h"

namespace kol::impl {

// A texture target of the Direct3D back end: the game draws into the back
// buffer, and Present copies the drawn area into the texture.
class DXTextureRenderTarget : public TextureRenderTarget, public DXRenderTarget {
public:
    DXTextureRenderTarget(const IntSize& size, DXRenderer& renderer, bool readable);

    IntSize GetSize() const override { return texture_->GetPieceSize(0); }
    bool HasContent() const override { return hasContent_; }
    PixelType GetPixelType() const override { return pixelType_; }
    Texture& GetTexture() const override { return *texture_; }
    float GetPixelCenterOffset() const override { return 0.0f; }

    void Activate(const VideoMode& /*mode*/,
                  const host::d3d8::D3DPRESENT_PARAMETERS& /*parameters*/) override {}
    void Deactivate() override {}
    void Present() override;

private:
    void MakeTexture();
    void CopyBackBuffer();

    DXRenderer& renderer_;
    bool readable_;
    IntSize size_;
    PixelType pixelType_ = RGBX8888;
    RefCounterPtr<DXTexture> texture_;
    bool hasContent_ = false;
};

}  // namespace kol::impl
