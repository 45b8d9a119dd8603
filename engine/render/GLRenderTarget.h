#pragma once

#include "engine/core/base/RefCounter.h"
#include "engine/render/RenderTarget.h"

namespace kol::impl {

class GLRenderer;
class GLTexture;

// What the OpenGL renderer asks of its targets.
class GLRenderTarget {
public:
    virtual ~GLRenderTarget() = default;
    // True when the target's rows run top-down in its projection (texture targets).
    virtual bool IsFlipped() const = 0;
    virtual void Present() = 0;
};

// The game window's back buffer; its size is the window's video mode.
class GLWindowRenderTarget : public RenderTarget, public GLRenderTarget {
public:
    explicit GLWindowRenderTarget(GLRenderer& renderer) : renderer_(renderer) {}

    IntSize GetSize() const override;
    bool IsFlipped() const override { return false; }
    // glFinish, then the buffer swap.
    void Present() override;

private:
    GLRenderer& renderer_;
};

// A texture drawn in the lower-left corner of the back buffer and copied into
// the texture when presented.
class GLTextureRenderTarget : public TextureRenderTarget, public GLRenderTarget {
public:
    GLTextureRenderTarget(GLRenderer& renderer, bool readable, const IntSize& size);

    IntSize GetSize() const override;
    bool HasContent() const override { return true; }
    PixelType GetPixelType() const override { return RGBX8888; }
    Texture& GetTexture() const override;
    float GetPixelCenterOffset() const override { return 0.5f; }
    bool IsFlipped() const override { return true; }
    // Copies the target's part of the back buffer into the texture.
    void Present() override;

private:
    RefCounterPtr<GLTexture> texture_;
};

}  // namespace kol::impl
