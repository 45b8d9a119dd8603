/*
 * Declares the OpenGL GraphicFactory, which keeps a reference to its GLRenderer and builds every
 * object against it; the renderer must outlive the factory.
 */
#pragma once

#include "engine/render/GraphicFactory.h"

namespace kol::impl {

// Declared only, since the class holds just a reference.
class GLRenderer;

// Makes the OpenGL renderer's textures, render targets and primitive renderers.
class GLGraphicFactory : public GraphicFactory {
public:
    explicit GLGraphicFactory(GLRenderer& renderer) : renderer_(renderer) {}

    void CreatePrimitiveRenderer(int capacity, int vertexSize, int formatFlags,
                                 RefCounterPtr<PrimitiveRenderer>& out) override;
    // GL_MAX_TEXTURE_SIZE; 1024 when the driver does not say.
    int GetMaxTextureSize() const override;
    IntSize GetWindowSize() const override;
    void CreateTextureFromRect(int flags, const RefCounterPtr<Image>& image, const IntRect& rect,
                               RefCounterPtr<Texture>& out) override;
    void CreateTexture(int flags, const RefCounterPtr<Image>& image, int frameCount,
                       RefCounterPtr<Texture>& out) override;
    void CreateEmptyTexture(int flags, const IntSize& size, PixelType pixelType,
                            RefCounterPtr<Texture>& out) override;
    void CreateRenderTarget(bool readable, const IntSize& size, RefCounterPtr<RenderTarget>& out) override;

private:
    // Not owned; every texture, render target and primitive renderer made here gets this renderer.
    GLRenderer& renderer_;
};

}  // namespace kol::impl
